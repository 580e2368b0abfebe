#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QSpinBox;
class QCheckBox;
class QPrinter;

namespace quorvant {

// The "Report Setup" dialog: where a report goes, which pages, how many copies.
class TReportSetupDialog : public QDialog {
    Q_OBJECT
public:
    enum class Destination { Preview, Printer, File };

    TReportSetupDialog(QPrinter& printer, bool printerAvailable, QWidget* parent = nullptr);

    Destination destination() const;
    QString fileName() const;
    int firstPage() const;
    int lastPage() const;
    int copies() const;
    bool collate() const;

    QRadioButton* previewButton() const { return rbPreview_; }
    QRadioButton* printerButton() const { return rbPrinter_; }
    QRadioButton* fileButton() const { return rbFile_; }
    QLineEdit* fileEdit() const { return edFile_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPrinter& printer_;
    QRadioButton* rbPreview_;
    QRadioButton* rbPrinter_;
    QRadioButton* rbFile_;
    QLineEdit* edFile_;
    QString offeredName_; // the file name the dialog opened with
    QRadioButton* rbAll_;
    QRadioButton* rbPages_;
    QSpinBox* spFrom_;
    QSpinBox* spTo_;
    QSpinBox* spCopies_;
    QCheckBox* cbCollate_;
};

} // namespace quorvant
