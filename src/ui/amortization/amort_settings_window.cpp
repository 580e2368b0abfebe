#include "ui/amortization/amort_settings_window.h"

#include "core/foundation/captions.h"
#include "ui/framework/field_binding.h"
#include "ui/framework/help_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvant {

namespace {
QComboBox* listOf(CaptionList captions, const char* name, int helpTopic, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (auto caption : captions)
        combo->addItem(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
    combo->setProperty("helpTopic", helpTopic);
    combo->setAccessibleDescription(fieldDescription(FieldKind::List));
    return combo;
}
} // namespace

TAmortSimpleSettingsForm::TAmortSimpleSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("AmortSimpleSettingsForm");
    setWindowTitle("Loan Settings");
    auto* group = new QGroupBox(" Amortization Options ", this);
    cbxAmortMthd_ = listOf(AmortizingMethodCaptions, "cbxAmortMthd", 12, group);
    cbxRateBasis_ = listOf(RateBasisCaptions, "cbxRateBasis", 116, group);
    cbxPointsAre_ = listOf(FeesPaidCaptions, "cbxPointsAre", 115, group);
    auto* grid = new QGridLayout(group);
    const std::pair<const char*, QComboBox*> rows[] = {{"Amorti&zing Method?:", cbxAmortMthd_},
                                                       {"&Rate Basis?:", cbxRateBasis_},
                                                       {"&Points Paid How?:", cbxPointsAre_}};
    int row = 0;
    for (const auto& [caption, combo] : rows) {
        auto* label = new QLabel(caption, group);
        label->setBuddy(combo);
        grid->addWidget(label, row++, 0);
        grid->addWidget(combo, row++, 0);
    }
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* help = new QPushButton("Help", this);
    help->setObjectName("btnHelp");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelp(330); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void TAmortSimpleSettingsForm::SetChoices(AmortizingMethod method, PointsPaid pointsHow,
                                          quorvant::RateBasis rateBasis) {
    cbxAmortMthd_->setCurrentIndex(codes::listIndex(method));
    cbxPointsAre_->setCurrentIndex(codes::listIndex(pointsHow));
    cbxRateBasis_->setCurrentIndex(codes::listIndex(rateBasis));
}

AmortizingMethod TAmortSimpleSettingsForm::Method() const {
    return codes::fromListIndex<AmortizingMethod>(cbxAmortMthd_->currentIndex());
}
PointsPaid TAmortSimpleSettingsForm::PointsHow() const {
    return codes::fromListIndex<PointsPaid>(cbxPointsAre_->currentIndex());
}
quorvant::RateBasis TAmortSimpleSettingsForm::RateBasis() const {
    return codes::fromListIndex<quorvant::RateBasis>(cbxRateBasis_->currentIndex());
}

} // namespace quorvant
