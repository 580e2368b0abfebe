// Schedule changes on the dated engines: any loan with any list of changes
// gives a settled schedule or a clear error, never a crash, a hang or a
// schedule whose figures do not add up. The bytes choose the loan (method,
// term, amount, rate, payment period) and up to 16 changes.
#include "core/engines/flex_schedule_factory.h"
#include "core/engines/schedule_changes.h"
#include "core/foundation/errors.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint64_t take(int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | (at < size ? data[at++] : 0);
        return v;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvant;
    Bytes b{data, size};
    TScheduleInputs in;
    const int method = static_cast<int>(b.take(1) % 6);
    in.LoanTerm = 1 + static_cast<int>(b.take(2) % 480);
    in.OrigDate = DMYtoDate(1, 1, 2026);
    in.FirstPmtDate = DMYtoDate(1 + static_cast<int>(b.take(1) % 28), 2, 2026);
    in.LoanAmount = static_cast<Money>(1 + b.take(4) % 100'000'000) * 100; // up to 100 million
    in.LoanRate = static_cast<double>(b.take(2) % 3000) / 100.0;
    in.PaymentFreq = b.take(1) % 2 ? PaymentFrequency::Monthly : PaymentFrequency::Weekly;
    in.CompoundFreq = Compounding::Monthly;
    if (in.PaymentFreq == PaymentFrequency::Weekly)
        in.CompoundFreq = Compounding::Weekly;
    in.AmortMethod = codes::amortizingMethodFromCode(static_cast<std::uint8_t>(method));
    if (in.AmortMethod == AmortizingMethod::Canadian) {
        in.PaymentFreq = PaymentFrequency::Monthly;
        in.CompoundFreq = Compounding::Semiannually;
    }
    in.USRuleOn = false;
    in.Changes.ExtraLowersPayment = b.take(1) & 1;
    const int count = static_cast<int>(b.take(1) % 17);
    for (int i = 0; i < count; ++i) {
        TScheduleChange c;
        c.Kind = static_cast<ChangeKind>(1 + b.take(1) % 4);
        c.Amount = static_cast<Money>(b.take(4) % 200'000'000) * 100;
        c.RatePct = static_cast<double>(b.take(2) % 5000) / 100.0;
        const int days = static_cast<int>(b.take(2) % 20000);
        c.StartDate = b.take(1) % 4 == 0 && c.Kind == ChangeKind::Extra ? 0 : in.OrigDate + days;
        c.StartPayment = static_cast<int>(b.take(2) % 500);
        c.Every = static_cast<int>(b.take(1) % 13);
        c.Until = b.take(1) % 2 ? in.OrigDate + static_cast<int>(b.take(2) % 20000) : 0;
        c.Reamortize = b.take(1) & 1;
        in.Changes.List.push_back(c);
    }
    try {
        auto engine = CreateFlexSchedule(method);
        engine->SetSchedule(in);
        engine->Calculate();
        const auto& rows = engine->Rows;
        // every row adds up: what was paid is principal and interest, and
        // the running totals are the sums of the rows
        Money payments = 0, principal = 0, interest = 0;
        for (const auto& r : rows) {
            const Money paid = MoneyFromFloat(r.Payment) + MoneyFromFloat(r.ExtraPayment);
            if (paid != MoneyFromFloat(r.Principal) + MoneyFromFloat(r.Interest))
                std::abort();
            payments += paid;
            principal += MoneyFromFloat(r.Principal);
            interest += MoneyFromFloat(r.Interest);
            if (MoneyFromFloat(r.ExtraPayment) < 0)
                std::abort();
        }
        const auto& last = rows.back();
        if (payments != MoneyFromFloat(last.CumPayments) ||
            principal != MoneyFromFloat(last.CumPrincipal) ||
            interest != MoneyFromFloat(last.CumInterest))
            std::abort();
        if (std::llabs(MoneyFromFloat(last.Balance)) >= MoneyScale / 100)
            std::abort();
    } catch (const EQuorvantError&) {
    }
    return 0;
}
