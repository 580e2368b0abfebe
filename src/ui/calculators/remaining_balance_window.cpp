#include "ui/calculators/remaining_balance_window.h"

namespace quorvant {

namespace {

using R = TRemBalRecord;
using D = TRemBalDefaults;

template <std::size_t Row> std::string& caption(R& r) {
    return r.captions[Row];
}
template <std::size_t Row> std::string& defaultCaption(D& d) {
    return d.captions[Row];
}

// The Calculator page, in transfer order.
const TFieldDef<R> remBalFields[] = {
    {"lPV", "oedPV", FieldKind::Money, 6, caption<R::lPV>, &R::PV},
    {"lNumPmts", "oedNumPmts", FieldKind::Count, 97, caption<R::lNumPmts>, &R::NumPmts},
    {"lRate", "oedRate", FieldKind::Rate, 9, caption<R::lRate>, &R::Rate},
    {"lPYR", "cbxPYR", FieldKind::List, 127, caption<R::lPYR>, &R::PYR},
    {"lCmpPYR", "cbxCmpPYR", FieldKind::List, 13, caption<R::lCmpPYR>, &R::CmpPYR},
    {"lPmtMthd", "cbxPmtMthd", FieldKind::List, 17, caption<R::lPmtMthd>, &R::PmtMthd},
    {"lAmortMthd", "cbxAmortMthd", FieldKind::List, 12, caption<R::lAmortMthd>, &R::AmortMthd},
    {"lBalAfter", "oedBalAfter", FieldKind::Count, 34, caption<R::lBalAfter>, &R::BalAfter},
    {"lFV", "oedFV", FieldKind::Result, 0, caption<R::lFV>, &R::FV},
    {"lPmt", "oedPmt", FieldKind::Result, 0, caption<R::lPmt>, &R::Pmt},
};

// The Local Defaults of the Options page.
const TFieldDef<D> remBalDefaultFields[] = {
    {"lDefaultAmortMthd", "cbxDefaultAmortMthd", FieldKind::List, 12, defaultCaption<0>,
     &D::AmortMthd},
    {"lDefaultPmtMthd", "cbxDefaultPmtMthd", FieldKind::List, 17, defaultCaption<1>, &D::PmtMthd},
    {"lDefaultCmpPYR", "cbxDefaultCmpPYR", FieldKind::List, 13, defaultCaption<2>, &D::CmpPYR},
    {"lDefaultPYR", "cbxDefaultPYR", FieldKind::List, 127, defaultCaption<3>, &D::PYR},
    {"lDefaultRate", "oedDefaultRate", FieldKind::Rate, 81, defaultCaption<4>, &D::Rate},
};

} // namespace

TcalcRemBal::TcalcRemBal(QWidget* parent)
    : TCalcForm(std::make_unique<TbufRemainingBalance>(), TbufRemainingBalance::KindCaption,
                TbufRemainingBalance::HelpTopic, parent) {
    setObjectName("calcRemBal");
    TbufRemainingBalance& b = remBalBuffer();
    for (const auto& def : remBalFields)
        addField(bindField(def, b.Record, this));
    for (const auto& def : remBalDefaultFields)
        addDefaultField(bindField(def, b.DefaultsRecord, this));
    finishCreate();
}

} // namespace quorvant
