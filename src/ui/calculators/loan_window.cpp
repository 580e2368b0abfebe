#include "ui/calculators/loan_window.h"

namespace quorvant {

namespace {

using R = TLoanRecord;
using D = TLoanDefaults;

template <std::size_t Row> std::string& caption(R& r) {
    return r.captions[Row];
}
template <std::size_t Row> std::string& defaultCaption(D& d) {
    return d.captions[Row];
}

// The Calculator page, in transfer order.
const TFieldDef<R> loanFields[] = {
    {"lPV", "oedPV", FieldKind::Money, 6, caption<R::lPV>, &R::PV, "lAsteriskPV", luAmount},
    {"lNumPmts", "oedNumPmts", FieldKind::Count, 97, caption<R::lNumPmts>, &R::NumPmts,
     "lAsteriskNumPmts", luTerm},
    {"lRate", "oedRate", FieldKind::Rate, 9, caption<R::lRate>, &R::Rate, "lAsteriskRate", luRate},
    {"lPmt", "oedPmt", FieldKind::Money, 4, caption<R::lPmt>, &R::Pmt, "lAsteriskPmt", luPayment},
    {"lPYR", "cbxPYR", FieldKind::List, 127, caption<R::lPYR>, &R::PYR},
    {"lCmpPYR", "cbxCmpPYR", FieldKind::List, 13, caption<R::lCmpPYR>, &R::CmpPYR},
    {"lPmtMthd", "cbxPmtMthd", FieldKind::List, 17, caption<R::lPmtMthd>, &R::PmtMthd},
    {"lAmortMthd", "cbxAmortMthd", FieldKind::List, 12, caption<R::lAmortMthd>, &R::AmortMthd},
    {"lInterest", "oedInterest", FieldKind::Result, 0, caption<R::lInterest>, &R::Interest},
};

// The Local Defaults of the Options page.
const TFieldDef<D> loanDefaultFields[] = {
    {"lDefaultAmortMthd", "cbxDefaultAmortMthd", FieldKind::List, 12, defaultCaption<0>,
     &D::AmortMthd},
    {"lDefaultPmtMthd", "cbxDefaultPmtMthd", FieldKind::List, 17, defaultCaption<1>, &D::PmtMthd},
    {"lDefaultCmpPYR", "cbxDefaultCmpPYR", FieldKind::List, 13, defaultCaption<2>, &D::CmpPYR},
    {"lDefaultPYR", "cbxDefaultPYR", FieldKind::List, 127, defaultCaption<3>, &D::PYR},
    {"lDefaultRate", "oedDefaultRate", FieldKind::Rate, 9, defaultCaption<4>, &D::Rate},
};

} // namespace

TcalcLoan::TcalcLoan(QWidget* parent)
    : TCalcForm(std::make_unique<TbufLoan>(), TbufLoan::KindCaption, TbufLoan::HelpTopic, parent) {
    setObjectName("calcLoan");
    TbufLoan& b = loanBuffer();
    for (const auto& def : loanFields)
        addField(bindField(def, b.Record, this));
    for (const auto& def : loanDefaultFields)
        addDefaultField(bindField(def, b.DefaultsRecord, this));
    addNote("Enter a Zero '0'  for Unknown Value");
    finishCreate();
}

} // namespace quorvant
