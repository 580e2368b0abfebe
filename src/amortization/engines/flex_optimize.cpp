// The search for the level payment that best clears the loan.
#include "amortization/engines/sch_flex_amort.h"

#include "amortization/engines/schedule_exception.h"

#include <cstdlib>

namespace quorvant {

void TschFlexAmort::OptimizePayment() {
    Optimizing = 1;
    struct Reset {
        std::uint16_t& flag;
        ~Reset() { flag = 0; }
    } reset{Optimizing};
    constexpr int tries = 1001;
    auto endsEarly = [this] { return Rows.back().RowNo < LoanTerm; };
    // The rows depend on the payment alone here: a schedule is built again
    // only for a payment other than the one the rows were last built for.
    bool builtHere = false;
    Money builtFor = 0;
    auto build = [&] {
        if (builtHere && builtFor == LoanPayment)
            return;
        builtHere = false;
        Rebuild();
        builtHere = true;
        builtFor = LoanPayment;
    };
    Money best = std::llabs(EndBalance);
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
    if (FinalAdjustMode != 0) {
        const TschFlexRow& last = Rows.back();
        const Money x = M(last.Balance);
        const bool raises = x > 0 && !(FinalAdjustMode == 2 && x <= M(last.Interest));
        if (raises && x > MoneyScale / 100) {
            LoanPayment += MoneyScale / 100;
            build();
        }
    }
    if (used >= tries)
        throw EScheduleException(236);
}

} // namespace quorvant
