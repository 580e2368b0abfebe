#include "ui/calculators/accelerated_pmt_window.h"

namespace quorvant {

namespace {

using R = TAccPmtRecord;
using D = TAccPmtDefaults;

template <std::size_t Row> std::string& caption(R& r) {
    return r.captions[Row];
}
template <std::size_t Row> std::string& defaultCaption(D& d) {
    return d.captions[Row];
}

// The Calculator page, in screen order.
const TFieldDef<R> accPmtFields[] = {
    {"lPV", "oedPV", FieldKind::Money, 6, caption<R::lPV>, &R::PV},
    {"lNumPmts", "oedNumPmts", FieldKind::Count, 97, caption<R::lNumPmts>, &R::NumPmts},
    {"lRate", "oedRate", FieldKind::Rate, 81, caption<R::lRate>, &R::Rate},
    {"lIncAfter", "oedIncAfter", FieldKind::Count, 395, caption<R::lIncAfter>, &R::IncAfter},
    {"lExtraPd", "oedExtraPd", FieldKind::Money, 57, caption<R::lExtraPd>, &R::ExtraPd},
    {"lPYR", "cbxPYR", FieldKind::List, 127, caption<R::lPYR>, &R::PYR},
    {"lCmpPYR", "cbxCmpPYR", FieldKind::List, 13, caption<R::lCmpPYR>, &R::CmpPYR},
    {"lPmtMthd", "cbxPmtMthd", FieldKind::List, 17, caption<R::lPmtMthd>, &R::PmtMthd},
    {"lAmortMthd", "cbxAmortMthd", FieldKind::List, 12, caption<R::lAmortMthd>, &R::AmortMthd},
    {"lNewNumPmts", "oedNewNumPmts", FieldKind::Result, 0, caption<R::lNewNumPmts>, &R::NewNumPmts},
    {"lIntSaved", "oedIntSaved", FieldKind::Result, 0, caption<R::lIntSaved>, &R::IntSaved},
};

// The Local Defaults of the Options page.
const TFieldDef<D> accPmtDefaultFields[] = {
    {"lDefaultAmortMthd", "cbxDefaultAmortMthd", FieldKind::List, 12, defaultCaption<0>,
     &D::AmortMthd},
    {"lDefaultPmtMthd", "cbxDefaultPmtMthd", FieldKind::List, 17, defaultCaption<1>, &D::PmtMthd},
    {"lDefaultCmpPYR", "cbxDefaultCmpPYR", FieldKind::List, 13, defaultCaption<2>, &D::CmpPYR},
    {"lDefaultPYR", "cbxDefaultPYR", FieldKind::List, 127, defaultCaption<3>, &D::PYR},
    {"lDefaultRate", "oedDefaultRate", FieldKind::Rate, 81, defaultCaption<4>, &D::Rate},
};

} // namespace

TcalcAccPmt::TcalcAccPmt(QWidget* parent)
    : TCalcForm(std::make_unique<TbufAcceleratedPmt>(), TbufAcceleratedPmt::KindCaption,
                TbufAcceleratedPmt::HelpTopic, parent) {
    setObjectName("calcAccPmt");
    TbufAcceleratedPmt& b = accPmtBuffer();
    for (const auto& def : accPmtFields)
        addField(bindField(def, b.Record, this));
    for (const auto& def : accPmtDefaultFields)
        addDefaultField(bindField(def, b.DefaultsRecord, this));
    finishCreate();
}

} // namespace quorvant
