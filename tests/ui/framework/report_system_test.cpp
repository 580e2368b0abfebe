#include "printing/direct_print.h"
#include "ui/framework/report_setup_dialog.h"
#include "ui/framework/report_system.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quorvant;

namespace {

// Answers the "Report Setup" dialog when it shows.
void answerSetup(const std::function<void(TReportSetupDialog&)>& answer) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* d = qobject_cast<TReportSetupDialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*d);
        }
    });
    timer->start();
}

// A report of three pages, one line on each.
void threePages(TReportCanvas& canvas) {
    for (int page = 1; page <= 3; ++page) {
        canvas.PrintLeft("Page " + std::to_string(page), 1.0);
        if (page < 3)
            canvas.NewPage();
    }
}

// The pages of a PDF file, counted from its page objects.
int pdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    return static_cast<int>(data.count("/Type /Page\n") + data.count("/Type /Page\r") +
                            data.count("/Type /Page>") + data.count("/Type /Page "));
}

} // namespace

TEST(ReportSystem, FileDestinationWritesTheChosenPages) {
    QTemporaryDir dir;
    const QString all = dir.filePath("all.pdf");
    const QString second = dir.filePath("second.pdf");
    answerSetup([&](TReportSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Report Setup");
        EXPECT_TRUE(d.previewButton()->isChecked()); // the default destination
        d.fileButton()->setChecked(true);
        d.fileEdit()->setText(all);
        d.accept();
    });
    runReportSystem(nullptr, threePages, TReportMargins{0.5, 0.5, 0.75, 0.75}, "");
    EXPECT_EQ(pdfPages(all), 3);

    answerSetup([&](TReportSetupDialog& d) {
        d.fileButton()->setChecked(true);
        d.fileEdit()->setText(second);
        d.findChild<QRadioButton*>("rbPages")->setChecked(true);
        d.findChild<QSpinBox*>("spFrom")->setValue(2);
        d.findChild<QSpinBox*>("spTo")->setValue(2);
        d.accept();
    });
    runReportSystem(nullptr, threePages, TReportMargins{}, "");
    EXPECT_EQ(pdfPages(second), 1);
}

TEST(ReportSystem, CancelPrintsNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("none.pdf");
    bool reported = false;
    answerSetup([&](TReportSetupDialog& d) {
        d.fileButton()->setChecked(true);
        d.fileEdit()->setText(path);
        d.reject();
    });
    runReportSystem(
        nullptr, [&](TReportCanvas&) { reported = true; }, TReportMargins{}, "");
    EXPECT_FALSE(reported);
    EXPECT_FALSE(QFile::exists(path));
}

// A long report written to a PDF from a window shows how far it got: the
// status box counts the pages, and shows itself once writing takes a while.
TEST(ReportSystem, APdfOfALongReportShowsItsProgress) {
    QWidget window;
    window.show();
    QTemporaryDir dir;
    const std::string path = dir.filePath("long.pdf").toStdString();
    std::vector<std::string> labels;
    bool shown = false;
    constexpr int pages = 60;
    printToPdfWithProgress(
        &window,
        [&](TReportCanvas& canvas) {
            for (int page = 1; page <= pages; ++page) {
                auto* status = window.findChild<QProgressDialog*>("pdfProgress");
                if (!status)
                    break;
                labels.push_back(status->labelText().toStdString());
                shown = shown || status->isVisible();
                canvas.PrintLeft("Page " + std::to_string(page), 1.0);
                if (page == 2) // as slow as a long schedule
                    QThread::msleep(400);
                if (page < pages)
                    canvas.NewPage();
            }
        },
        TReportMargins{}, path);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(pages));
    EXPECT_EQ(labels[0], "Writing the PDF file: page 1");
    EXPECT_EQ(labels.back(), "Writing the PDF file: page 60");
    EXPECT_TRUE(shown);
    EXPECT_FALSE(window.findChild<QProgressDialog*>("pdfProgress")) << "closed when done";
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}
