#include "shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/calculators/refinance_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <utility>
#include <vector>

using namespace quorvant;
using namespace quorvant::test;

namespace {

void type(QWidget* w, const char* name, const QString& text) {
    auto* e = w->findChild<QLineEdit*>(name);
    ASSERT_TRUE(e) << name;
    e->setText(text);
    emit e->textEdited(text);
}
QString shown(QWidget* w, const char* name) {
    auto* e = w->findChild<QLineEdit*>(name);
    return e ? e->text() : QString("(no field %1)").arg(name);
}

// A calculation of each kind and the results its window shows.
struct Case {
    const char* kind;
    std::vector<std::pair<const char*, const char*>> inputs;
    std::vector<const char*> results;
};

const Case cases[] = {
    {"Loan Calculator",
     {{"oedPV", "10000"}, {"oedNumPmts", "360"}, {"oedRate", "6"}, {"oedPmt", "0"}},
     {"oedPmt", "oedInterest"}},
    {"Accelerated Payment Calculator",
     {{"oedPV", "10000"},
      {"oedNumPmts", "12"},
      {"oedRate", "12"},
      {"oedIncAfter", "1"},
      {"oedExtraPd", "100"}},
     {"oedNewNumPmts", "oedIntSaved"}},
    {"Balloon Payment Calculator",
     {{"oedPV", "10000"}, {"oedRate", "12"}, {"oedPeriodDue", "24"}, {"oedPmt", "200"}},
     {"oedFV"}},
    {"Remaining Balance Calculator",
     {{"oedPV", "10000"}, {"oedNumPmts", "360"}, {"oedRate", "6"}, {"oedBalAfter", "12"}},
     {"oedPmt", "oedFV"}},
    {"Compound/Simple Interest Calculator",
     {{"oedPV", "1000"}, {"oedNumDays", "365"}, {"oedRate", "10"}},
     {"oedFV", "oedInterest"}},
};

} // namespace

// A window reopened on its last calculation shows the results with the
// inputs, as they were when it closed.
TEST_F(ShellTest, ReopenedCalculatorsShowTheResultsOfTheirLastCalculation) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<QString> results;
        {
            TfrmLoanCalcMain launcher(session());
            TCalcForm* w = launcher.OpenCalculator(c.kind);
            for (const auto& [name, text] : c.inputs)
                type(w, name, text);
            w->btnCalcClick();
            ASSERT_TRUE(w->calculated());
            for (const char* name : c.results) {
                results.push_back(shown(w, name));
                EXPECT_NE(shown(w, name).remove(QRegularExpression("[$0.,]")), "") << name;
            }
            w->close();
        }
        TfrmLoanCalcMain launcher(session());
        ModalAnswer boxes;
        TCalcForm* again = launcher.OpenCalculator(c.kind);
        for (const auto& [name, text] : c.inputs) {
            if (std::string(name) == "oedPmt")
                continue; // solved
            EXPECT_EQ(again->findChild<TNumericEdit*>(name)->value(), QString(text).toDouble())
                << name;
        }
        for (std::size_t i = 0; i < c.results.size(); ++i)
            EXPECT_EQ(shown(again, c.results[i]), results[i]) << c.results[i];
        EXPECT_EQ(boxes.count(), 0);
        again->close();
    }
}

// A last calculation that cannot be calculated comes back as it was, with
// no message.
TEST_F(ShellTest, ARestoredCaseThatCannotBeCalculatedShowsItsInputs) {
    {
        TfrmLoanCalcMain launcher(session());
        TCalcForm* w = launcher.OpenCalculator("Loan Calculator");
        type(w, "oedPV", "10000");
        type(w, "oedNumPmts", "0");
        type(w, "oedRate", "6");
        type(w, "oedPmt", "0");
        w->btnCopyClick(); // the record takes the typed values, kept on close
        w->close();
    }
    TfrmLoanCalcMain launcher(session());
    ModalAnswer boxes;
    TCalcForm* again = launcher.OpenCalculator("Loan Calculator");
    EXPECT_EQ(again->findChild<TNumericEdit*>("oedPV")->value(), 10000);
    EXPECT_EQ(again->findChild<TNumericEdit*>("oedRate")->value(), 6);
    EXPECT_EQ(again->findChild<TNumericEdit*>("oedNumPmts")->value(), 0);
    EXPECT_EQ(boxes.count(), 0) << boxes.text().toStdString();
    again->close();
}

TEST_F(ShellTest, ALoadedRefinanceAnalysisShowsItsResults) {
    const QString file = dir.filePath("analysis.ref");
    TfrmLoanCalcMain launcher(session());
    launcher.OpenCalculator(TbufRefinance::KindCaption);
    auto* w = static_cast<TadvRefinance*>(launcher.kindSlots(TbufRefinance::KindCaption)[0].data());
    ASSERT_TRUE(w);
    for (const auto& [name, text] : {std::pair{"oedSoldAfter", "5"},
                                     {"oedCurrentloanbalance", "100000"},
                                     {"oedPmtsRemaining", "300"},
                                     {"oedCurrentRate", "9"},
                                     {"oedNewPV", "100000"},
                                     {"oedNumPmts", "360"},
                                     {"oedPossibleRate", "7"}})
        type(w, name, text);
    w->saveAnalysis(file);
    w->close();
    // a closed window is deleted by the event loop: here, at once
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    launcher.OpenCalculator(TbufRefinance::KindCaption);
    auto* v = static_cast<TadvRefinance*>(launcher.kindSlots(TbufRefinance::KindCaption)[0].data());
    ASSERT_TRUE(v);
    v->loadAnalysis(file);
    const QString narrative = v->findChild<QPlainTextEdit*>("Memo1")->toPlainText();
    EXPECT_TRUE(narrative.contains("Bottom line?")) << narrative.toStdString();
    v->showPage(TadvRefinance::pgResults);
    EXPECT_EQ(v->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), narrative);
    v->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {
void typeSchedule(TcalcAmortSimple* w, const char* pv, const char* n, QDate orig, QDate first) {
    type(w, "oedPV", pv);
    type(w, "oedNumPmts", n);
    type(w, "oedRate", "7.5");
    type(w, "oedPoints", "1");
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(orig);
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(first);
}
void expectSameResults(const TAmortResults& a, const TAmortResults& b) {
    EXPECT_EQ(a.SolvedPayment, b.SolvedPayment);
    EXPECT_EQ(a.LastRowNo, b.LastRowNo);
    EXPECT_EQ(a.LastPmtDate, b.LastPmtDate);
    EXPECT_EQ(a.FinalPayment, b.FinalPayment);
    EXPECT_EQ(a.TotalPayments, b.TotalPayments);
    EXPECT_EQ(a.TotalPrincipal, b.TotalPrincipal);
    EXPECT_EQ(a.FinanceCharge, b.FinanceCharge);
    EXPECT_EQ(a.FirstPayment, b.FirstPayment);
    EXPECT_EQ(a.LoanPayment, b.LoanPayment);
    EXPECT_EQ(a.PointsAmount, b.PointsAmount);
    EXPECT_EQ(a.DaysToFirst, b.DaysToFirst);
}
} // namespace

// A schedule loaded from a file or got from the database is calculated as
// Calc would: the same results and the same "Last:" row.
TEST_F(ShellTest, ALoadedScheduleIsCalculatedAndItsLastRowShown) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    typeSchedule(w, "25000", "36", QDate(2005, 4, 20), QDate(2005, 6, 1));
    w->btnCalcClick();
    ASSERT_TRUE(w->scheduleShown());
    const QString file = dir.filePath("loan.amo");
    ASSERT_TRUE(w->saveScheduleFile(file));
    w->amortBuffer().FillScheduleRecord();

    auto* v = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    typeSchedule(v, "1200", "12", QDate(2004, 1, 1), QDate(2004, 2, 1));
    v->btnCalcClick();
    ASSERT_EQ(v->statusText(3), "Last: 12");
    v->askYesNo = [](const QString&) { return false; };
    v->chooseFile = [&](bool, const QString&, const QString&) { return file; };
    v->btnOpenClick();
    ASSERT_TRUE(v->scheduleShown());
    expectSameResults(v->amortBuffer().Schedule.Results, w->amortBuffer().Schedule.Results);
    EXPECT_EQ(v->statusText(3), "Last: 36");

    // the database: the saved schedules window hands back the loan and its rows
    v->btnResetClick();
    typeSchedule(v, "1200", "12", QDate(2004, 1, 1), QDate(2004, 2, 1));
    v->btnCalcClick();
    ASSERT_EQ(v->statusText(3), "Last: 12");
    v->amortBuffer().Settings.QuickSaveLoad = false;
    v->action("mnuQuickSaveLoad")->setChecked(false);
    v->runScheduleDatabase = [w](TbufSimpleAmort& buffer, int mode) {
        EXPECT_EQ(mode, 0);
        buffer.ScheduleRecord() = w->amortBuffer().ScheduleRecord();
        buffer.Schedule.Rows = w->amortBuffer().Schedule.Rows;
        return true;
    };
    v->btnOpenClick();
    ASSERT_TRUE(v->scheduleShown());
    EXPECT_EQ(v->statusText(3), "Last: 36");
    expectSameResults(v->amortBuffer().Schedule.Results, w->amortBuffer().Schedule.Results);
    w->close();
    v->close();
}

// The schedule window reopens on its last loan with the schedule built, and
// a Load straight after asks nothing about saving it.
TEST_F(ShellTest, AReopenedScheduleWindowShowsTheScheduleOfItsLastLoan) {
    {
        TfrmLoanCalcMain launcher(session());
        auto* w =
            static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
        typeSchedule(w, "25000", "36", QDate(2005, 4, 20), QDate(2005, 6, 1));
        w->btnCalcClick();
        w->close();
    }
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    EXPECT_TRUE(w->scheduleShown());
    EXPECT_EQ(w->statusText(3), "Last: 36");
    EXPECT_EQ(w->findChild<TNumericEdit*>("oedPV")->value(), 25000);
    bool asked = false;
    w->askYesNo = [&](const QString&) { return asked = true, false; };
    w->chooseFile = [](bool, const QString&, const QString&) { return QString(); };
    w->btnOpenClick();
    EXPECT_FALSE(asked);
    w->close();
}
