// The Amortization window's "Excel Workbook (.xlsx)..." export.
#include "ui/framework/shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QStatusBar>

using namespace quorvant;
using namespace quorvant::test;

namespace {

const QString Amort = "Basic Amortization Schedule";

TcalcAmortSimple* calculatedWindow(TfrmLoanCalcMain& launcher) {
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    w->findChild<TNumericEdit*>("oedPV")->setText("250000");
    w->findChild<TNumericEdit*>("oedNumPmts")->setText("360");
    w->findChild<TNumericEdit*>("oedRate")->setText("6.5");
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2024, 1, 17));
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2024, 3, 1));
    w->findChild<QPushButton*>("btnCalc")->click();
    return w;
}

QByteArray start(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(2) : QByteArray();
}

} // namespace

TEST_F(ShellTest, ExportWorkbookAddsTheExtensionAndNamesTheFile) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    if (!TbufSimpleAmort::WorkbookAvailable()) {
        EXPECT_EQ(w->action("mnuExportXlsx"), nullptr);
        w->close();
        return;
    }
    ASSERT_NE(w->action("mnuExportXlsx"), nullptr);
    EXPECT_EQ(w->action("mnuExportXlsx")->text(), "Excel Workbook (.xlsx)...");
    EXPECT_FALSE(w->action("mnuExportXlsx")->isEnabled()) << "enabled without a schedule";
    w->close();

    w = calculatedWindow(launcher);
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_TRUE(w->action("mnuExportXlsx")->isEnabled());
    // A name typed without an extension gets ".xlsx"; one with an extension
    // keeps it.
    const struct {
        QString typed, written;
    } cases[] = {{dir.filePath("loan"), dir.filePath("loan.xlsx")},
                 {dir.filePath("loan.book"), dir.filePath("loan.book")}};
    for (const auto& c : cases) {
        w->chooseFile = [&](bool save, const QString&, const QString& filter) {
            EXPECT_TRUE(save);
            EXPECT_TRUE(filter.startsWith("Excel Workbook (*.xlsx)")) << filter.toStdString();
            return c.typed;
        };
        w->action("mnuExportXlsx")->trigger();
        EXPECT_EQ(start(c.written), "PK") << c.written.toStdString();
        EXPECT_EQ(w->findChild<QStatusBar*>()->currentMessage(), "Saved " + c.written);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("loan.book.xlsx")));

    // Cancelled, nothing is written and nothing said.
    w->findChild<QStatusBar*>()->clearMessage();
    w->chooseFile = [](bool, const QString&, const QString&) { return QString(); };
    w->action("mnuExportXlsx")->trigger();
    EXPECT_EQ(w->findChild<QStatusBar*>()->currentMessage(), "");

    // A folder that does not exist: the error box, no message of a save.
    w->chooseFile = [&](bool, const QString&, const QString&) {
        return dir.filePath("missing/loan.xlsx");
    };
    ModalAnswer answer;
    w->action("mnuExportXlsx")->trigger();
    EXPECT_EQ(answer.count(), 1);
    EXPECT_TRUE(answer.text().contains("No such file or directory")) << answer.text().toStdString();
    EXPECT_EQ(w->findChild<QStatusBar*>()->currentMessage(), "");
    w->close();
}
