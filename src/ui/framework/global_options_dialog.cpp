#include "ui/framework/global_options_dialog.h"

#include "core/foundation/captions.h"
#include "storage/settings_store.h"
#include "ui/framework/error_box.h"
#include "ui/framework/field_binding.h"
#include "ui/framework/help_window.h"
#include "ui/framework/numeric_edit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvant {

namespace {
constexpr std::array<std::string_view, 2> DaysPerYearItems{"Actual/360", "Actual/365"};
constexpr int DaysPerYearBase = 3; // the stored value is a rate-basis code

// The lists of page 1: control name, caption, items, record member.
struct ListOption {
    const char* name;
    const char* caption;
    CaptionList items;
    int TGlobalOptionsRecord::*member;
};
const ListOption listOptions[] = {
    {"cbxPointsAre", "Points Are?:", FeesPaidCaptions, &TGlobalOptionsRecord::PointsAre},
    {"cbxCmpPYR", "Compounding Perio&d?:", CompoundingCaptions,
     &TGlobalOptionsRecord::CompoundingPeriod},
    {"cbxAmortMthd", "Amorti&zing Method?:", AmortizingMethodCaptions,
     &TGlobalOptionsRecord::AmortizingMethod},
    {"cbxRateBasis", "Rate &Basis?:", RateBasisCaptions, &TGlobalOptionsRecord::RateBasis},
    {"cbxUSRule", "Apply US Rule?:", FalseTrueCaptions, &TGlobalOptionsRecord::ApplyUSRule},
    {"cbxDaysPerYear", "Days Per Year?:", DaysPerYearItems, &TGlobalOptionsRecord::DaysPerYear},
};

std::string cut(const std::string& text, std::size_t length) {
    return text.size() > length ? text.substr(0, length) : text;
}
} // namespace

TGlobalOptionsRecord TGlobalOptionsRecord::FromStore(const TStRegIniEx& store) {
    const GlobalDefaults& g = store.Globals();
    TGlobalOptionsRecord r;
    r.AnnualRate = g.AnnualRate;
    r.Points = g.Points;
    r.PointsAre = g.PointsAre;
    r.CompoundingPeriod = g.CompoundingPeriod;
    r.AmortizingMethod = g.AmortizingMethod;
    r.RateBasis = g.RateBasis;
    r.ApplyUSRule = g.ApplyUSRule;
    r.DaysPerYear = g.DaysPerYear - DaysPerYearBase;
    r.Data = cut(store.Data(), PathLength);
    r.Preparer = cut(store.Preparer(), PreparerLength);
    r.Database = cut(store.Database(), PathLength);
    r.PaymentPeriod = g.PaymentPeriod;
    r.LoanAccelerationMethod = g.LoanAccelerationMethod;
    r.UseForStartingDate = g.UseForStartingDate;
    r.TwiceMonthlyPaymentDays = g.TwiceMonthlyPaymentDays;
    r.OddDaysInterestPaidWhen = g.OddDaysInterestPaidWhen;
    r.OddDaysInterestCalculation = g.OddDaysInterestCalculation;
    r.ShortPeriodInterestPaidHow = g.ShortPeriodInterestPaidHow;
    r.ShortPeriodInterestCalculation = g.ShortPeriodInterestCalculation;
    r.PaymentMethod = g.PaymentMethod;
    r.DepreciationMethod = g.DepreciationMethod;
    r.IRSConvention = g.IRSConvention;
    r.TaxEffect = g.TaxEffect;
    r.InterestAndPointsAre = g.InterestAndPointsAre;
    return r;
}

void TGlobalOptionsRecord::WriteTo(TStRegIniEx& s) const {
    s.SetAnnualRate(AnnualRate);
    s.SetPoints(Points);
    s.SetPointsAre(PointsAre);
    s.SetPaymentPeriod(PaymentPeriod);
    s.SetCompoundingPeriod(CompoundingPeriod);
    s.SetPaymentMethod(PaymentMethod);
    s.SetAmortizingMethod(AmortizingMethod);
    s.SetOddDaysInterestPaidWhen(OddDaysInterestPaidWhen);
    s.SetOddDaysInterestCalculation(OddDaysInterestCalculation);
    s.SetShortPeriodInterestPaidHow(ShortPeriodInterestPaidHow);
    s.SetShortPeriodInterestCalculation(ShortPeriodInterestCalculation);
    s.SetDepreciationMethod(DepreciationMethod);
    s.SetIRSConvention(IRSConvention);
    s.SetTaxEffect(TaxEffect);
    s.SetRateBasis(RateBasis);
    s.SetDaysPerYear(DaysPerYear + DaysPerYearBase);
    s.SetLoanAccelerationMethod(LoanAccelerationMethod);
    s.SetApplyUSRule(ApplyUSRule);
    s.SetUseForStartingDate(UseForStartingDate);
    s.SetInterestAndPointsAre(InterestAndPointsAre);
    s.SetTwiceMonthlyPaymentDays(TwiceMonthlyPaymentDays);
    s.SetData(Data);
    s.SetDatabase(Database);
    s.SetPreparer(cut(Preparer, PreparerLength));
    s.Flush();
}

TfrmGlobalSettings::TfrmGlobalSettings(TStRegIniEx& store, const TNumberFormat& format,
                                       QWidget* parent)
    : QDialog(parent), store_(store) {
    setObjectName("frmGlobalSettings");
    setWindowTitle("Global Options");
    auto* group = new QGroupBox(" Global Default Values ");
    auto* form = new QFormLayout(group);
    auto addRow = [&](const char* caption, QWidget* w) {
        auto* label = new QLabel(caption);
        label->setBuddy(w);
        form->addRow(label, w);
    };
    oedRate_ = new TNumericEdit(TNumericEdit::Kind::Rate, format);
    oedRate_->setObjectName("oedRate");
    oedPoints_ = new TNumericEdit(TNumericEdit::Kind::Rate, format);
    oedPoints_->setObjectName("oedPoints");
    addRow("Annual &Rate? (%):", oedRate_);
    addRow("P&oints? (%):", oedPoints_);
    for (const auto& option : listOptions) {
        auto* c = new QComboBox;
        c->setObjectName(option.name);
        for (auto item : option.items)
            c->addItem(QString::fromUtf8(item.data(), static_cast<int>(item.size())));
        c->setMaxVisibleItems(c->count());
        addRow(option.caption, c);
    }
    auto folderRow = [&](const char* name, QLineEdit*& edit, const char* caption) {
        edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaxLength(static_cast<int>(TGlobalOptionsRecord::PathLength));
        auto* browse = new QToolButton;
        browse->setText("...");
        // said as what it does, with the field it fills
        browse->setAccessibleName("Choose folder for " + accessibleCaption(caption));
        browse->setToolTip("Choose a folder");
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edit, 1);
        h->addWidget(browse);
        // the whole path where it fits, from its start, and in a tooltip
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 48);
        connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& path) {
            edit->setToolTip(path);
            if (!edit->hasFocus())
                edit->setCursorPosition(0);
        });
        QLineEdit* target = edit;
        connect(browse, &QToolButton::clicked, this, [this, target] {
            const QString folder =
                QFileDialog::getExistingDirectory(this, "Select Folder", target->text());
            if (!folder.isEmpty())
                target->setText(folder);
        });
        auto* label = new QLabel(caption);
        label->setBuddy(edit);
        edit->setAccessibleName(accessibleCaption(caption)); // the label is in another row widget
        form->addRow(label, row);
    };
    folderRow("edData", edData_, "Default Data File Path?:");
    edPreparer_ = new QLineEdit;
    edPreparer_->setObjectName("edPreparer");
    edPreparer_->setMaxLength(static_cast<int>(TGlobalOptionsRecord::PreparerLength));
    addRow("Prepared By:", edPreparer_);
    folderRow("edDatabase", edDatabase_, "Database Path?:");
    auto* pyr = new QComboBox;
    pyr->setObjectName("cbxPYR");
    for (auto item : PaymentPeriodCaptions)
        pyr->addItem(QString::fromUtf8(item.data(), static_cast<int>(item.size())));
    pyr->setMaxVisibleItems(pyr->count());
    addRow("Payme&nt Period?:", pyr);

    // one page: the folders, the preparer and the payment period
    auto* pages = new QTabWidget;
    pages->setObjectName("pgGlobalOptions");
    pages->addTab(group, "General");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* defaults = buttons->addButton("&Defaults", QDialogButtonBox::ResetRole);
    defaults->setObjectName("btnDefaults");
    auto* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] { btnDefaultsClick(); });
    connect(help, &QPushButton::clicked, this, [] { showHelp(200); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);

    Record = TGlobalOptionsRecord::FromStore(store_);
    RecordToControls();
}

QComboBox* TfrmGlobalSettings::combo(const char* name) const {
    return findChild<QComboBox*>(name);
}

void TfrmGlobalSettings::RecordToControls() {
    oedRate_->setValue(Record.AnnualRate);
    oedPoints_->setValue(Record.Points);
    for (const auto& option : listOptions)
        combo(option.name)->setCurrentIndex(Record.*option.member);
    combo("cbxPYR")->setCurrentIndex(Record.PaymentPeriod);
    edData_->setText(QString::fromStdString(Record.Data));
    edPreparer_->setText(QString::fromStdString(Record.Preparer));
    edDatabase_->setText(QString::fromStdString(Record.Database));
}

void TfrmGlobalSettings::ControlsToRecord() {
    Record.AnnualRate = static_cast<float>(oedRate_->value());
    Record.Points = static_cast<float>(oedPoints_->value());
    for (const auto& option : listOptions)
        Record.*option.member = combo(option.name)->currentIndex();
    Record.PaymentPeriod = combo("cbxPYR")->currentIndex();
    Record.Data = edData_->text().toStdString();
    Record.Preparer = edPreparer_->text().toStdString();
    Record.Database = edDatabase_->text().toStdString();
}

void TfrmGlobalSettings::btnDefaultsClick() {
    Record = TGlobalOptionsRecord{};
    RecordToControls();
}

void TfrmGlobalSettings::accept() {
    if (runCommand(this, [this] {
            ControlsToRecord();
            Record.WriteTo(store_);
        }))
        QDialog::accept();
}

void TfrmGlobalSettings::keyPressEvent(QKeyEvent* event) {
    // F1 opens the same page as Help, from any field
    if (event->key() == Qt::Key_F1) {
        showHelp(200);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quorvant
