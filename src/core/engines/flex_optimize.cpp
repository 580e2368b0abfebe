// The search for the level payment that best clears the loan.
#include "core/engines/sch_flex_amort.h"

#include "core/engines/schedule_exception.h"

#include <cstdlib>
#include <utility>

namespace quorvant {

void TschFlexAmort::OptimizePayment() {
    Optimizing = 1;
    struct Reset {
        std::uint16_t& flag;
        ~Reset() { flag = 0; }
    } reset{Optimizing};
    constexpr int tries = 1001;
    auto endsEarly = [this] { return Rows.back().RowNo < LoanTerm; };
    // The rows depend on the payment alone here (those on entry were built
    // for the payment as it stands): a schedule is built again only for a
    // payment other than the one the rows were last built for. The rows of
    // the payment before are kept aside, so that stepping back to it after a
    // try costs no rebuild; only the rows and the last loan year come back
    // that way, so a schedule that came back so is rebuilt at the end.
    Money builtFor = LoanPayment, spareFor = 0;
    bool spareHeld = false, swappedIn = false;
    int spareLastYear = 0;
    auto build = [&] {
        if (builtFor == LoanPayment)
            return;
        std::swap(Rows, spareRows_);
        std::swap(builtFor, spareFor);
        if (spareHeld && builtFor == LoanPayment) {
            std::swap(Out.LastLoanYear, spareLastYear);
            swappedIn = true;
            return;
        }
        spareLastYear = Out.LastLoanYear;
        spareHeld = true;
        Rebuild();
        builtFor = LoanPayment;
        swappedIn = false;
    };
    Money best = std::llabs(Out.EndBalance);
    int used = 0;
    for (const Money step :
         {Money{1000000}, Money{100000}, Money{10000}, Money{1000}, Money{100}}) {
        const int sign = FinalBalance() > 0 ? 1 : -1;
        Money remembered = LoanPayment;
        used = 0;
        while (used < tries) {
            ++used;
            remembered = LoanPayment;
            LoanPayment += sign * step;
            build();
            const Money end = M(FinalBalance());
            if (sign < 0 && endsEarly())
                break;
            if ((sign > 0 && end <= 0) || (sign < 0 && end >= 0)) {
                // crossed zero: keep whichever side is nearer
                if (std::llabs(end) > best)
                    LoanPayment = remembered;
                else
                    best = std::llabs(end);
                break;
            }
            best = std::llabs(end);
            if (endsEarly())
                break;
        }
        if (endsEarly())
            LoanPayment = remembered;
        build();
    }
    // A last payment that would rise by more than a cent: one cent more on
    // every payment instead.
    if (In.FinalAdjustMode != 0) {
        const TschFlexRow& last = Rows.back();
        const Money x = M(last.Balance);
        const bool raises = x > 0 && !(In.FinalAdjustMode == 2 && x <= M(last.Interest));
        if (raises && x > MoneyScale / 100) {
            LoanPayment += MoneyScale / 100;
            build();
        }
    }
    // A payment that pays the loan off before its term is no answer: the
    // schedule keeps its number of payments, the last one settling the rest
    // (on an Actual basis the days of a period can make the nearest-balance
    // payment a cent too large for the last period).
    for (int i = 0; endsEarly() && i < tries && LoanPayment > MoneyScale / 100; ++i) {
        LoanPayment -= MoneyScale / 100;
        build();
    }
    if (swappedIn)
        Rebuild();
    if (used >= tries)
        throw EScheduleException(236);
}

} // namespace quorvant
