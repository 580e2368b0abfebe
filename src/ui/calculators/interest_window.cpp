#include "ui/calculators/interest_window.h"

#include "ui/framework/locale_setup.h"

namespace quorvant {

namespace {

using R = TInterestRecord;
using D = TInterestDefaults;

template <std::size_t Row> std::string& caption(R& r) {
    return r.captions[Row];
}
template <std::size_t Row> std::string& defaultCaption(D& d) {
    return d.captions[Row];
}

// The Calculator page, in screen order. The rates, the days and the results
// keep their own masks whatever the locale.
const TFieldDef<R> interestFields[] = {
    {"lPV", "oedPV", FieldKind::Money, 6, caption<R::lPV>, &R::PV},
    {"lNumDays", "oedNumDays", FieldKind::Days, 38, caption<R::lNumDays>, &R::NumDays, nullptr, 0,
     "iii,iii", nullptr, nullptr, TermLink::Days},
    {"lRate", "oedRate", FieldKind::Rate, 9, caption<R::lRate>, &R::Rate, nullptr, 0, "##.####"},
    {"lStartDate", "oedStartDate", FieldKind::Date, 40, caption<R::lStartDate>, &R::StartDate,
     nullptr, 0, nullptr, &R::StartDay, "StartDay", TermLink::Start},
    {"lEndDate", "oedEndDate", FieldKind::Date, 42, caption<R::lEndDate>, &R::EndDate, nullptr, 0,
     nullptr, &R::EndDay, "EndDay", TermLink::End},
    {"lCmpPYR", "cbxCmpPYR", FieldKind::List, 13, caption<R::lCmpPYR>, &R::CmpPYR},
    {"lRateBasis", "cbxRateBasis", FieldKind::List, 44, caption<R::lRateBasis>, &R::RateBasis},
    {"lInterest", "oedInterest", FieldKind::Result, 0, caption<R::lInterest>, &R::Interest},
    {"lFV", "oedFV", FieldKind::Result, 0, caption<R::lFV>, &R::FV},
    {"lAPY", "oedAPY", FieldKind::Result, 0, caption<R::lAPY>, &R::APY, nullptr, 0, "##.####"},
    {"lDailyRate", "oedDailyRate", FieldKind::Result, 0, caption<R::lDailyRate>, &R::DailyRate,
     nullptr, 0, "##.######"},
};

// The Local Defaults of the Options page.
const TFieldDef<D> interestDefaultFields[] = {
    {"lDefaultCmpPYR", "cbxDefaultCmpPYR", FieldKind::List, 13, defaultCaption<0>, &D::CmpPYR},
    {"lDefaultRateBasis", "cbxDefaultRateBasis", FieldKind::List, 44, defaultCaption<1>,
     &D::RateBasis},
    {"lDefaultRate", "oedDefaultRate", FieldKind::Rate, 9, defaultCaption<2>, &D::Rate, nullptr, 0,
     "##.####"},
};

} // namespace

TcalcInterest::TcalcInterest(QWidget* parent)
    : TCalcForm(std::make_unique<TbufInterest>(), TbufInterest::KindCaption,
                TbufInterest::HelpTopic, parent) {
    setObjectName("calcInterest");
    TbufInterest& b = interestBuffer();
    // the clipboard and the report write dates as the date fields show them
    b.DatePicture = ProgramMasks().DateMask(true);
    for (const auto& def : interestFields)
        addField(bindField(def, b.Record, this));
    for (const auto& def : interestDefaultFields)
        addDefaultField(bindField(def, b.DefaultsRecord, this));
    finishCreate();
}

} // namespace quorvant
