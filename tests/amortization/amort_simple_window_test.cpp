#include "support/help_pages.h"
#include "ui/framework/shell_fixture.h"

#include "storage/dbase/dbf_table.h"
#include "storage/dbase/empty_database.h"
#include "storage/schedule_store.h"
#include "storage/settings_store.h"
#include "ui/amortization/amort_db_window.h"
#include "ui/amortization/amort_details_window.h"
#include "ui/amortization/amort_settings_window.h"
#include "ui/amortization/amort_simple_window.h"
#include "ui/amortization/changes_page.h"
#include "ui/amortization/progress_window.h"
#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace quorvant;
using namespace quorvant::test;

namespace {

const QString Amort = "Basic Amortization Schedule";

// Types a loan as the user would.
void type(TcalcAmortSimple* w, double pv, int n, double rate, QDate orig, QDate first) {
    w->findChild<TNumericEdit*>("oedPV")->setText(QString::number(pv));
    w->findChild<TNumericEdit*>("oedNumPmts")->setText(QString::number(n));
    w->findChild<TNumericEdit*>("oedRate")->setText(QString::number(rate));
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(orig);
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(first);
}

QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(name);
}

} // namespace

TEST_F(ShellTest, LauncherOpensTwoScheduleWindowsAtMost) {
    TfrmLoanCalcMain launcher(session());
    EXPECT_TRUE(launcher.findChild<QPushButton*>("btnAmortization")->isEnabled());
    auto* a = launcher.OpenCalculator(Amort);
    auto* b = launcher.OpenCalculator(Amort);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->windowTitle(), "Basic Amortization Schedule 1");
    EXPECT_EQ(b->windowTitle(), "Basic Amortization Schedule 2");
    ModalAnswer answer;
    EXPECT_EQ(launcher.OpenCalculator(Amort), nullptr);
    EXPECT_EQ(answer.text(), "Maximum number of this calculator displayed.");
    a->close();
    b->close();
}

TEST_F(ShellTest, CalcShowsTheScheduleByFiscalYear) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->scheduleShown());
    type(w, 100000, 360, 6, QDate(2004, 3, 15), QDate(2004, 5, 1));
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_FALSE(button(w, "btnCalc")->isEnabled());
    EXPECT_TRUE(w->action("btnSave")->isEnabled());
    EXPECT_EQ(w->grid()->model()->rowCount(), 361);
    // 100000 at 0.5 % a month over 360 months: 599.55 (closed form)
    EXPECT_EQ(w->grid()->model()->index(2, 2).data().toString(), "599.55");
    EXPECT_EQ(w->statusText(3), "Last: 360");

    // Tabs "All", "04" ... "34".
    QTabBar* years = w->years();
    ASSERT_EQ(years->count(), 32);
    EXPECT_EQ(years->tabText(0), "All");
    EXPECT_EQ(years->tabText(1), "04");
    EXPECT_EQ(years->tabText(31), "34");
    years->setCurrentIndex(7); // "10": the twelve payments dated in 2010
    EXPECT_EQ(years->tabText(7), "10");
    auto* model = w->grid()->model();
    ASSERT_EQ(model->rowCount(), 12);
    EXPECT_EQ(model->index(0, 1).data().toString(), "01/01/2010");
    EXPECT_EQ(model->index(11, 1).data().toString(), "12/01/2010");
    EXPECT_EQ(w->totalText(0, 0), "$7,194.60"); // 12 x 599.55
    w->findChild<QAction*>("btnLast")->trigger();
    EXPECT_EQ(years->currentIndex(), 31);
    w->findChild<QAction*>("btnFirst")->trigger();
    EXPECT_EQ(years->currentIndex(), 1);
    w->findChild<QAction*>("btnFirst")->trigger();
    EXPECT_EQ(years->currentIndex(), 0);
    EXPECT_EQ(model->rowCount(), 361);

    // One character typed into an entry hides the schedule and enables Calc.
    w->findChild<TNumericEdit*>("oedRate")->setText("6.5");
    EXPECT_FALSE(w->scheduleShown());
    EXPECT_TRUE(button(w, "btnCalc")->isEnabled());
    EXPECT_FALSE(w->amortBuffer().HasSchedule());
    w->close();
}

TEST_F(ShellTest, YearEndingJuneStartsWithTheYearEndingJuneAfter) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    w->amortBuffer().Settings.YearEnding = 6;
    type(w, 50000, 24, 5, QDate(2004, 8, 10), QDate(2004, 9, 1));
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_EQ(w->years()->tabText(1), "05");
    w->close();
}

TEST_F(ShellTest, CancelledSaveLeavesTheScheduleHidden) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    type(w, 10000, 12, 6, QDate(2004, 1, 1), QDate(2004, 2, 1));
    button(w, "btnCalc")->click();
    w->askLoanDetails = [](TScheduleRecord&) { return false; };
    w->chooseFile = [](bool, const QString&, const QString&) { return QString(); };
    ModalAnswer answer;
    w->findChild<QAction*>("btnSave")->trigger();
    EXPECT_EQ(answer.text(), "Invalid file name.\n\nSchedule not saved.");
    EXPECT_FALSE(w->scheduleShown());
    w->close();
}

TEST_F(ShellTest, SavedScheduleLoadsIntoAnotherWindow) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    type(w, 25000, 36, 7.5, QDate(2005, 4, 20), QDate(2005, 6, 1));
    button(w, "btnCalc")->click();
    const QString file = dir.filePath("loan");
    w->askLoanDetails = [](TScheduleRecord& r) {
        r.Collateral = "Truck";
        return true;
    };
    w->chooseFile = [&](bool save, const QString&, const QString&) {
        EXPECT_TRUE(save);
        return file;
    };
    w->findChild<QAction*>("btnSave")->trigger();
    EXPECT_TRUE(w->scheduleShown());
    ASSERT_TRUE(QFile::exists(file + ".amo")); // the extension is added

    auto* v = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    v->chooseFile = [&](bool save, const QString&, const QString&) {
        EXPECT_FALSE(save);
        return file + ".amo";
    };
    v->findChild<QAction*>("btnOpen")->trigger();
    ASSERT_TRUE(v->scheduleShown());
    EXPECT_EQ(v->amortBuffer().Schedule.Rows, w->amortBuffer().Schedule.Rows);
    EXPECT_EQ(v->amortBuffer().ScheduleRecord().Collateral, "Truck");
    EXPECT_EQ(v->findChild<TNumericEdit*>("oedPV")->text(), "$25,000.00");
    EXPECT_EQ(v->findChild<QDateEdit*>("oedOrgDate")->date(), QDate(2005, 4, 20));
    w->close();
    v->close();
}

TEST_F(ShellTest, LoanSettingsChangeOnlyWhenTheyDiffer) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    type(w, 10000, 12, 6, QDate(2004, 1, 1), QDate(2004, 2, 1));
    button(w, "btnCalc")->click();
    auto answerWith = [](int method) {
        QTimer::singleShot(50, [method] {
            auto* d = qobject_cast<TAmortSimpleSettingsForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            d->findChild<QComboBox*>("cbxAmortMthd")->setCurrentIndex(method);
            d->accept();
        });
    };
    answerWith(0); // the same method
    w->mnuSettingsClick();
    EXPECT_TRUE(w->scheduleShown());
    answerWith(2); // Fixed Principal
    w->mnuSettingsClick();
    EXPECT_FALSE(w->scheduleShown());
    EXPECT_EQ(w->statusText(1), "Amort method: Fixed Principal");
    w->close();
}

TEST(AmortHelp, EveryTopicOfTheWindowAndItsDialogsHasItsPage) {
    // The window, its fields, the Options dialog and the loan details dialog.
    for (int topic : {436, 1, 411, 9, 16, 13, 112, 113, 114, 330, 12, 116, 115, 350, 348})
        test::expectHelpPageOf(topic, "schedule topic");
}

TEST_F(ShellTest, ExportCsvWritesTheScheduleAndQuickSaveIsRemembered) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    type(w, 1200, 12, 6, QDate(2004, 1, 1), QDate(2004, 2, 1));
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    const QString file = dir.filePath("schedule.csv");
    w->chooseFile = [&](bool, const QString&, const QString& filter) {
        EXPECT_TRUE(filter.startsWith("CSV"));
        return file;
    };
    w->action("mnuExportCsv")->trigger();
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = csv.readAll();
    // 1200 at 0.5 % a month over 12 months: 1200 x 0.005 / (1 - 1.005^-12)
    // = 103.28; month one's interest 6.00
    EXPECT_TRUE(text.startsWith("row,date,payment,interest,principal,balance\n"
                                "0,2004-01-01,0.00,0.00,0.00,1200.00\n"
                                "1,2004-02-01,103.28,6.00,97.28,1102.72\n"))
        << text.toStdString();

    // "Quick Save & Load" changes only after the confirmation, and is kept.
    w->askOkCancel = [](const QString&) { return false; };
    w->action("mnuQuickSaveLoad")->trigger();
    EXPECT_TRUE(w->action("mnuQuickSaveLoad")->isChecked());
    w->askOkCancel = [](const QString&) { return true; };
    w->action("mnuQuickSaveLoad")->trigger();
    EXPECT_FALSE(w->action("mnuQuickSaveLoad")->isChecked());
    EXPECT_TRUE(w->action("mnuPack")->isEnabled());
    w->close();
    auto* again = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    EXPECT_FALSE(again->action("mnuQuickSaveLoad")->isChecked());
    again->close();
}

TEST_F(ShellTest, LoanDetailsNeedAFirstNameAndAreOfferedAgain) {
    TAccountRecord account;
    TScheduleRecord schedule;
    {
        TfrmAmortDetails d(session(), nullptr, &account);
        d.SetScheduleRecord(&schedule);
        d.field("oedLastName")->setText("Lee");
        d.field("oedPropCity")->setText("Bend");
        ModalAnswer answer;
        d.btnOKClick();
        EXPECT_EQ(answer.text(), "First Name is Required");
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.field("oedFirstName")->setText("Ann");
        d.btnOKClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(account.FIRSTNAME, "Ann");
    EXPECT_EQ(account.LASTNAME, "Lee");
    EXPECT_EQ(schedule.PropCity, "Bend");
    // The account defaults are written when the dialog goes, and the loan
    // details are offered the next time.
    EXPECT_EQ(settings().AccountDefault(AccountField::FirstName), "Ann");
    TScheduleRecord next;
    TfrmAmortDetails again(session(), nullptr, &account);
    again.SetScheduleRecord(&next);
    EXPECT_EQ(again.field("oedPropCity")->text(), "Bend");
    EXPECT_EQ(again.field("oedFirstName")->text(), "Ann");
    again.btnClearClick();
    EXPECT_TRUE(again.field("oedFirstName")->text().isEmpty());
}

TEST_F(ShellTest, DatabaseMenusSetThePathAndPackTheDatabase) {
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    dbase::createEmptyDatabase(folder);
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    ASSERT_TRUE(w);
    // the database menus work once "Quick Save & Load" is off
    w->askOkCancel = [](const QString&) { return true; };
    if (w->action("mnuQuickSaveLoad")->isChecked())
        w->action("mnuQuickSaveLoad")->trigger();
    ASSERT_TRUE(w->action("mnuPack")->isEnabled());
    QString offered;
    w->chooseFolder = [&](const QString& current) {
        offered = current;
        return dir.path();
    };
    w->action("mnuSetDbPath")->trigger();
    EXPECT_EQ(settings().Database(), folder.string());

    {
        dbase::DbfTable trans;
        trans.open(folder / "Trans.dbf", dbase::DbfTable::OpenMode::Exclusive);
        trans.append();
        trans.setText("LOANNO", "1");
        trans.post();
        trans.deleteRecord();
    }
    w->action("mnuPack")->trigger();
    auto* progress = w->findChild<TfrmProgress*>();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->labelText(), "Finished");
    dbase::DbfTable trans;
    trans.open(folder / "Trans.dbf", dbase::DbfTable::OpenMode::ReadOnly);
    EXPECT_EQ(trans.physicalRecordCount(), 0u); // the deleted record is gone
    w->close();
}

TEST_F(ShellTest, SaveAndLoadGoThroughTheSavedSchedulesWindowWhenQuickSaveIsOff) {
    ModalAnswer boxes; // answers any message box; none is expected
    QTemporaryDir data;
    const std::filesystem::path folder = data.path().toStdString();
    dbase::createEmptyDatabase(folder);
    settings().SetDatabase(folder.string());
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    ASSERT_TRUE(w);
    w->askOkCancel = [](const QString&) { return true; };
    w->askYesNo = [](const QString&) { return false; };
    if (w->action("mnuQuickSaveLoad")->isChecked())
        w->action("mnuQuickSaveLoad")->trigger();
    type(w, 1200, 12, 6, QDate(2004, 1, 1), QDate(2004, 2, 1));
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    const std::size_t rows = w->amortBuffer().Schedule.Rows.size();

    // Drives each saved schedules window once, when it shows modally.
    std::function<void(TfrmAmortDb&)> drive;
    int driven = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* db = qobject_cast<TfrmAmortDb*>(QApplication::activeModalWidget());
        if (db && !db->property("driven").toBool()) {
            db->setProperty("driven", true);
            ++driven;
            drive(*db);
        }
    });
    timer.start();

    drive = [](TfrmAmortDb& db) {
        EXPECT_EQ(db.Mode(), TfrmAmortDb::ModeSave);
        db.button("btnNew")->click();
        for (const auto& [field, text] : {std::pair{"LASTNAME", "Smith"}, {"FIRSTNAME", "John"}}) {
            db.accountField(field)->setText(text);
            emit db.accountField(field)->textEdited(text);
        }
        db.button("btnLoans")->click();
        db.button("btnNew")->click();
        db.button("btnSaveGet")->click();
    };
    w->btnSaveClick();
    EXPECT_EQ(driven, 1);
    {
        ScheduleStore store(folder);
        const std::vector<std::string> loans = store.AllLoans();
        ASSERT_EQ(loans.size(), 1u);
        EXPECT_EQ(store.RowCount(loans[0]), rows);
    }

    drive = [](TfrmAmortDb& db) {
        EXPECT_EQ(db.Mode(), TfrmAmortDb::ModeGet);
        db.button("btnLoans")->click();
        db.button("btnSaveGet")->click();
    };
    w->btnOpenClick();
    EXPECT_EQ(driven, 2);
    EXPECT_TRUE(w->scheduleShown());
    EXPECT_EQ(w->amortBuffer().Schedule.Rows.size(), rows);
    EXPECT_EQ(w->amortBuffer().Record.PV, 1200);
    EXPECT_EQ(boxes.count(), 0) << boxes.text().toStdString();
    w->close();
}

// A new Calc shows its schedule from the first row, wherever the grid was
// scrolled to before.
TEST_F(ShellTest, NewScheduleShowsItsFirstRow) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    ASSERT_TRUE(w);
    w->resize(900, 700);
    w->show();
    type(w, 100000, 360, 6, QDate(2004, 3, 15), QDate(2004, 5, 1));
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    w->grid()->scrollToBottom();
    ASSERT_GT(w->grid()->verticalScrollBar()->value(), 0);
    type(w, 90000, 360, 6, QDate(2004, 3, 15), QDate(2004, 5, 1));
    button(w, "btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_EQ(w->grid()->verticalScrollBar()->value(), 0);
    w->close();
}

// Editing a field after Calc hides the schedule, but the fields stay where
// they are under the cursor.
TEST_F(ShellTest, EditingAfterCalcLeavesTheFieldsInPlace) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    ASSERT_TRUE(w);
    w->resize(900, 760);
    w->show();
    type(w, 100000, 360, 6, QDate(2004, 3, 15), QDate(2004, 5, 1));
    button(w, "btnCalc")->click();
    QApplication::processEvents();
    ASSERT_TRUE(w->scheduleShown());
    auto* amount = w->findChild<TNumericEdit*>("oedPV");
    const QPoint before = amount->mapTo(w, QPoint(0, 0));
    amount->setText("90000");
    emit amount->textEdited("90000");
    QApplication::processEvents();
    EXPECT_FALSE(w->scheduleShown());
    EXPECT_EQ(amount->mapTo(w, QPoint(0, 0)), before);
    w->close();
}

// Closed and opened again, the window brings back the loan last calculated:
// its dates and its changes too, so that the schedule shown is that loan's.
TEST_F(ShellTest, ReopenedWindowBringsBackTheLastLoanWithItsDatesAndChanges) {
    {
        TfrmLoanCalcMain launcher(session());
        auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
        type(w, 100000, 360, 6, QDate(2027, 1, 15), QDate(2027, 3, 1));
        w->changesPage()->setRow(0, ChangeKind::LumpSum, "06/15/2031", "10000.00");
        button(w, "btnCalc")->click();
        ASSERT_TRUE(w->scheduleShown());
        w->close();
    }
    restartSettings();
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(Amort));
    EXPECT_EQ(w->findChild<QDateEdit*>("oedOrgDate")->date(), QDate(2027, 1, 15));
    EXPECT_EQ(w->findChild<QDateEdit*>("oedFirstPmtDate")->date(), QDate(2027, 3, 1));
    const TbufSimpleAmort& b = w->amortBuffer();
    ASSERT_EQ(b.Changes.List.size(), 1u);
    EXPECT_EQ(b.Changes.List[0].Kind, ChangeKind::LumpSum);
    EXPECT_EQ(b.Changes.List[0].Amount, MoneyFromFloat(10000));
    EXPECT_EQ(b.Changes.List[0].StartDate, DMYtoDate(15, 6, 2031));
    // the schedule shown is the loan's: its first payment on its date
    ASSERT_TRUE(b.HasSchedule());
    EXPECT_EQ(b.Schedule.Rows.at(1).Date, DMYtoDate(1, 3, 2027));
    // and Reset starts a new loan without them
    button(w, "btnReset")->click();
    EXPECT_TRUE(w->amortBuffer().Changes.List.empty());
    w->close();
}
