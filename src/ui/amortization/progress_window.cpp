#include "ui/amortization/progress_window.h"

#include "storage/dbase/empty_database.h"
#include "storage/dbase/schedule_tables.h"
#include "ui/framework/error_box.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quorvant {

TfrmProgress::TfrmProgress(std::filesystem::path databaseFolder, QWidget* parent)
    : QDialog(parent), db_(std::move(databaseFolder)), label_(new QLabel(this)),
      bar_(new QProgressBar(this)) {
    setWindowTitle("Progress...");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    label_->setAlignment(Qt::AlignCenter);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(buttons);
    resize(320, 120);
}

TfrmProgress::~TfrmProgress() = default;

void TfrmProgress::setProgress(int percent) {
    bar_->setValue(std::clamp(percent, 0, 100));
    // painted at once; no events are handled meanwhile, so nothing can close
    // or delete the window (and its database) in the middle of a pack
    bar_->repaint();
    label_->repaint();
}

void TfrmProgress::Pack() {
    label_->setText("Packing...");
    setProgress(0);
    db_.Pack([this](int percent) { setProgress(percent); });
    label_->setText("Finished");
}

void TfrmProgress::RebuildIndexes() {
    label_->setText("Creating indexes...");
    setProgress(0);
    db_.RebuildIndexes([this](int percent) { setProgress(percent); });
    label_->setText("Finished");
}

QString TfrmProgress::labelText() const {
    return label_->text();
}

int TfrmProgress::progress() const {
    return bar_->value();
}

TfrmProgress* PrepareScheduleDatabase(const std::filesystem::path& folder, QWidget* parent) {
    TfrmProgress* progress = nullptr;
    runCommand(parent, [&] {
        const auto& tables = dbase::scheduleTables();
        const bool any = std::any_of(tables.begin(), tables.end(), [&](const auto* table) {
            return dbase::findTableFile(folder, table->fileName).has_value();
        });
        if (!any)
            dbase::createEmptyDatabase(folder);
        progress = new TfrmProgress(folder, parent);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        progress->show();
        progress->Pack();
        progress->RebuildIndexes();
        // nothing to answer: the finished window goes by itself after a
        // moment in which it can be read (OK closes it at once)
        QTimer::singleShot(PreparedWindowSeconds * 1000, progress, &QWidget::close);
    });
    return progress;
}

} // namespace quorvant
