#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QListWidget;

namespace quorvant {

class TStRegIniEx;

// The tips shown by the tip of the day, in order.
const QStringList& TipList();

// "Tip of the Day": a random tip first, then "&Next Tip" in list order.
class TTipDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTipDialog(QWidget* parent = nullptr, int first = -1);
    int tipIndex() const { return index_; }
    void nextTip();
    // "Show Tips at Startup".
    bool showAtStartup() const;
    void setShowAtStartup(bool on);

private:
    QCheckBox* show_;
    QLabel* text_;
    int index_;
};

// The About box.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const TStRegIniEx& store, QWidget* parent = nullptr);
};

// "Set Quorvant's Default Printer": the printer every report goes to.
class TfrmSetPrinter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetPrinter(TStRegIniEx& store, QWidget* parent = nullptr);
    QListWidget* printerList() const { return list_; }
    void accept() override;

private:
    TStRegIniEx& store_;
    QListWidget* list_;
};

} // namespace quorvant
