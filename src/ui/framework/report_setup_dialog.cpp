#include "ui/framework/report_setup_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvant {

TReportSetupDialog::TReportSetupDialog(QPrinter& printer, bool printerAvailable, QWidget* parent)
    : QDialog(parent), printer_(printer) {
    setWindowTitle("Report Setup");

    auto* destination = new QGroupBox("Destination");
    rbPreview_ = new QRadioButton("Pre&view");
    rbPrinter_ = new QRadioButton("&Printer");
    rbFile_ = new QRadioButton("&File (PDF)");
    edFile_ = new QLineEdit;
    auto* browse = new QPushButton("&Browse...");
    auto* setup = new QPushButton("Printer &Setup...");
    rbPreview_->setChecked(true);
    rbPrinter_->setEnabled(printerAvailable);
    setup->setEnabled(printerAvailable);
    edFile_->setEnabled(false);
    browse->setEnabled(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(rbFile_);
    fileRow->addWidget(edFile_, 1);
    fileRow->addWidget(browse);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(rbPrinter_);
    printerRow->addStretch(1);
    printerRow->addWidget(setup);
    auto* dl = new QVBoxLayout(destination);
    dl->addWidget(rbPreview_);
    dl->addLayout(printerRow);
    dl->addLayout(fileRow);
    connect(rbFile_, &QRadioButton::toggled, edFile_, &QWidget::setEnabled);
    connect(rbFile_, &QRadioButton::toggled, browse, &QWidget::setEnabled);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString name =
            QFileDialog::getSaveFileName(this, "Save Report", edFile_->text(), "PDF files (*.pdf)");
        if (!name.isEmpty())
            edFile_->setText(name);
    });
    connect(setup, &QPushButton::clicked, this, [this] {
        QPrintDialog dialog(&printer_, this);
        dialog.exec();
    });

    auto* range = new QGroupBox("Page Range");
    rbAll_ = new QRadioButton("&All pages");
    rbPages_ = new QRadioButton("Pa&ges");
    spFrom_ = new QSpinBox;
    spTo_ = new QSpinBox;
    spFrom_->setRange(1, 9999);
    spTo_->setRange(1, 9999);
    spTo_->setValue(9999);
    rbAll_->setChecked(true);
    rbAll_->setObjectName("rbAllPages");
    rbPages_->setObjectName("rbPages");
    spFrom_->setObjectName("spFrom");
    spTo_->setObjectName("spTo");
    auto* pagesRow = new QHBoxLayout;
    pagesRow->addWidget(rbPages_);
    pagesRow->addWidget(spFrom_);
    pagesRow->addWidget(new QLabel("to"));
    pagesRow->addWidget(spTo_);
    auto* rl = new QVBoxLayout(range);
    rl->addWidget(rbAll_);
    rl->addLayout(pagesRow);

    spCopies_ = new QSpinBox;
    spCopies_->setRange(1, 99);
    cbCollate_ = new QCheckBox("C&ollate");
    cbCollate_->setChecked(true);
    auto* copiesRow = new QFormLayout;
    copiesRow->addRow("&Copies:", spCopies_);
    copiesRow->addRow(QString(), cbCollate_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(destination);
    layout->addWidget(range);
    layout->addLayout(copiesRow);
    layout->addWidget(buttons);
}

TReportSetupDialog::Destination TReportSetupDialog::destination() const {
    if (rbPrinter_->isChecked())
        return Destination::Printer;
    if (rbFile_->isChecked())
        return Destination::File;
    return Destination::Preview;
}

QString TReportSetupDialog::fileName() const {
    return edFile_->text().trimmed();
}
int TReportSetupDialog::firstPage() const {
    return rbPages_->isChecked() ? spFrom_->value() : 1;
}
int TReportSetupDialog::lastPage() const {
    return rbPages_->isChecked() ? spTo_->value() : 9999;
}
int TReportSetupDialog::copies() const {
    return spCopies_->value();
}
bool TReportSetupDialog::collate() const {
    return cbCollate_->isChecked();
}

void TReportSetupDialog::showEvent(QShowEvent* event) {
    offeredName_ = fileName();
    QDialog::showEvent(event);
}

void TReportSetupDialog::accept() {
    if (destination() == Destination::File && fileName().isEmpty()) {
        QMessageBox::warning(this, windowTitle(), "Enter the name of the file to write.");
        return;
    }
    // a report is not written where the user never said: the name the
    // dialog offered is confirmed first (and an existing file's overwrite)
    if (destination() == Destination::File && fileName() == offeredName_) {
        const QString name =
            QFileDialog::getSaveFileName(this, "Save Report", fileName(), "PDF files (*.pdf)");
        if (name.isEmpty())
            return;
        edFile_->setText(name);
        offeredName_.clear();
    }
    if (firstPage() > lastPage()) {
        QMessageBox::warning(this, windowTitle(), "The first page comes after the last page.");
        return;
    }
    QDialog::accept();
}

} // namespace quorvant
