#include "ui/calculators/balloon_pmt_window.h"

namespace quorvant {

namespace {

using R = TBallPmtRecord;
using D = TBallPmtDefaults;

template <std::size_t Row> std::string& caption(R& r) {
    return r.captions[Row];
}
template <std::size_t Row> std::string& defaultCaption(D& d) {
    return d.captions[Row];
}

// The Calculator page, in transfer order. The due period and the rate keep
// their own masks whatever the locale.
const TFieldDef<R> ballPmtFields[] = {
    {"lPV", "oedPV", FieldKind::Money, 6, caption<R::lPV>, &R::PV, "lAsteriskPV", buAmount},
    {"lRate", "oedRate", FieldKind::Rate, 81, caption<R::lRate>, &R::Rate, "lAsteriskRate", buRate,
     "##.####"},
    {"lPeriodDue", "oedPeriodDue", FieldKind::Count, 88, caption<R::lPeriodDue>, &R::PeriodDue,
     "lAsteriskPeriodDue", buDuePeriod, "ii,iii"},
    {"lPmt", "oedPmt", FieldKind::Money, 271, caption<R::lPmt>, &R::Pmt, "lAsteriskPmt", buPayment},
    {"lFV", "oedFV", FieldKind::Money, 86, caption<R::lFV>, &R::FV, "lAsteriskFV", buBalloon},
    {"lPYR", "cbxPYR", FieldKind::List, 127, caption<R::lPYR>, &R::PYR},
    {"lCmpPYR", "cbxCmpPYR", FieldKind::List, 13, caption<R::lCmpPYR>, &R::CmpPYR},
    {"lPmtMthd", "cbxPmtMthd", FieldKind::List, 17, caption<R::lPmtMthd>, &R::PmtMthd},
    {"lInterest", "oedInterest", FieldKind::Result, 0, caption<R::lInterest>, &R::Interest},
};

// The Local Defaults of the Options page.
const TFieldDef<D> ballPmtDefaultFields[] = {
    {"lDefaultPmtMthd", "cbxDefaultPmtMthd", FieldKind::List, 17, defaultCaption<0>, &D::PmtMthd},
    {"lDefaultCmpPYR", "cbxDefaultCmpPYR", FieldKind::List, 13, defaultCaption<1>, &D::CmpPYR},
    {"lDefaultPYR", "cbxDefaultPYR", FieldKind::List, 127, defaultCaption<2>, &D::PYR},
    {"lDefaultRate", "oedDefaultRate", FieldKind::Rate, 271, defaultCaption<3>, &D::Rate, nullptr,
     0, "##.####"},
};

} // namespace

TcalcBallPmt::TcalcBallPmt(QWidget* parent)
    : TCalcForm(std::make_unique<TbufBalloonPmt>(), TbufBalloonPmt::KindCaption,
                TbufBalloonPmt::HelpTopic, parent) {
    setObjectName("calcBallPmt");
    TbufBalloonPmt& b = ballPmtBuffer();
    for (const auto& def : ballPmtFields)
        addField(bindField(def, b.Record, this));
    for (const auto& def : ballPmtDefaultFields)
        addDefaultField(bindField(def, b.DefaultsRecord, this));
    addNote(QString::fromStdString(b.Record.captions[R::lHelpText]));
    finishCreate();
    unmarkOnEdit();
}

} // namespace quorvant
