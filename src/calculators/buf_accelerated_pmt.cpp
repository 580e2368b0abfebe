#include "calculators/buf_accelerated_pmt.h"

#include "calculators/common_fields.h"

#include "calculators/method_defaults.h"
#include "core/equations/loan_exception.h"
#include "core/equations/period_tables.h"
#include "core/equations/tequ_rate.h"
#include "core/foundation/float_guard.h"
#include "core/foundation/rounding.h"
#include "core/foundation/typed_rate.h"

namespace quorvant {

namespace {

using R = TAccPmtRecord;

// The Calculator page, in screen order.
const TFieldDef<R> accPmtFields[] = {
    amountField(&R::PV, rowCaption<R, R::lPV>, 1),
    periodsField(&R::NumPmts, rowCaption<R, R::lNumPmts>, 2),
    rateField(&R::Rate, rowCaption<R, R::lRate>, 81, 3),
    withForms(inputField<R>({"lIncAfter", "oedIncAfter", "start-period", "start_period"},
                            FieldKind::Count, 395, rowCaption<R, R::lIncAfter>, &R::IncAfter, 5),
              {.width = 9}),
    inputField<R>({"lExtraPd", "oedExtraPd", "extra", "extra"}, FieldKind::Money, 57,
                  rowCaption<R, R::lExtraPd>, &R::ExtraPd, 4),
    paymentPeriodField(&R::PYR, rowCaption<R, R::lPYR>, 8),
    compoundingField(&R::CmpPYR, rowCaption<R, R::lCmpPYR>, 9),
    timingField(&R::PmtMthd, rowCaption<R, R::lPmtMthd>, 10),
    amortMethodField(&R::AmortMthd, rowCaption<R, R::lAmortMthd>, 11),
    resultField("lNewNumPmts", "oedNewNumPmts", &R::NewNumPmts, rowCaption<R, R::lNewNumPmts>,
                "periods_to_pay_off", 6),
    resultField("lIntSaved", "oedIntSaved", &R::IntSaved, rowCaption<R, R::lIntSaved>,
                "interest_saved", 7),
};

const TbufAcceleratedPmt::Description accPmtDescription{.kindCaption =
                                                            TbufAcceleratedPmt::KindCaption,
                                                        .helpTopic = TbufAcceleratedPmt::HelpTopic,
                                                        .fields = accPmtFields,
                                                        .defaults = MethodDefaultFields<81>,
                                                        .windowName = "calcAccPmt",
                                                        .command = "accelerated"};

} // namespace

const TbufAcceleratedPmt::Description& TbufAcceleratedPmt::Fields() {
    return accPmtDescription;
}

void TbufAcceleratedPmt::Calculate() {
    const auto& r = Record;
    if (r.CmpPYR == Compounding::Continuous || r.CmpPYR == Compounding::Simple)
        throw ELoanException(710);
    std::int16_t periods = 0;
    double saved = 0;
    guardedCalculation([&] {
        const int freq = codes::code(r.PYR);
        const Money amount = MoneyFromFloat(r.PV);
        const AmortizingMethod method =
            equation_.SetInputs({.Term = r.NumPmts,
                                 .StartPeriod = r.IncAfter,
                                 .Method = r.AmortMthd,
                                 .Timing = r.PmtMthd,
                                 .CompFreq = r.CmpPYR,
                                 .PmtFreq = r.PYR,
                                 .Extra = MoneyFromFloat(r.ExtraPd),
                                 .AnnualRate = static_cast<double>(RateFromFloat(r.Rate)),
                                 .Amount = amount});
        equation_.Calculate();
        // A level payment that does not exceed one period's interest never
        // reduces the balance: the regular loan is never paid off.
        if (method == AmortizingMethod::Normal || method == AmortizingMethod::Canadian) {
            TequRate rates;
            const long double i = rates.PeriodicRate(freq, codes::code(r.CmpPYR), equation_.Basis(),
                                                     RateFromFloat(r.Rate) / 100.0L);
            const long double payment = MoneyToExtended(equation_.RegularPayment());
            // in advance the first payment is made before any interest
            const long double owed =
                MoneyToExtended(amount) - (r.PmtMthd == PaymentTiming::Advance ? payment : 0);
            const long double interest = RoundAtDigit(MoneyDecimals, i * owed);
            if (payment <= interest)
                throw ELoanException(702);
        }
        periods = static_cast<std::int16_t>(equation_.PeriodsToPayOff());
        saved = MoneyToFloat(equation_.InterestSaved());
    });
    Record.NewNumPmts = periods;
    Record.IntSaved = saved;
}

} // namespace quorvant
