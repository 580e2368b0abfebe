// The disclosure in the schedule window: the fee field, the Disclosure
// group by either method, the clipboard lines, and the fee kept in files.
#include "ui/framework/shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/numeric_edit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// 200,000 at 6.5 % over 30 years from 2026, 2 points paid at origination
// and 1,500 of other fees: the disclosure of the help page's example.
TcalcAmortSimple* openMortgage(TfrmLoanCalcMain& launcher) {
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    w->findChild<TNumericEdit*>("oedPV")->setText("200000");
    w->findChild<TNumericEdit*>("oedNumPmts")->setText("360");
    w->findChild<TNumericEdit*>("oedRate")->setText("6.5");
    w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2026, 1, 1));
    w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2026, 2, 1));
    w->findChild<TNumericEdit*>("oedPoints")->setText("2");
    w->findChild<TNumericEdit*>("oedFees")->setText("1500");
    w->amortBuffer().Settings.PointsHow = static_cast<PointsPaid>(1); // with the origination
    return w;
}

} // namespace

// The figures, checked apart: the amount financed is 200,000 less the 4,000
// of points and the 1,500 of fees; the payments of the settled schedule add
// up to 455,085.82 (359 of 1,264.14 and a last of 1,259.56); the rate that
// discounts them to 194,500 is 6.770 % to three decimals (the equation's own
// test finds 6.7702 % by 30-digit root finding for 360 equal payments; the
// last payment, 4.58 lower, moves it by less than 0.0001); the EU effective rate of that monthly
// rate, (1 + i)^12 - 1, is about 6.98 %: 7.0 % to one decimal.
TEST_F(ShellTest, DisclosureGroupShowsTheCostOfTheLoan) {
    TfrmLoanCalcMain launcher(session());
    auto* w = openMortgage(launcher);
    EXPECT_TRUE(w->disclosureText(0).isEmpty());
    w->findChild<QPushButton*>("btnCalc")->click();
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_EQ(w->disclosureText(0), "6.770 %");
    EXPECT_EQ(w->disclosureText(1), "$260,585.82");
    EXPECT_EQ(w->disclosureText(2), "$194,500.00");
    EXPECT_EQ(w->disclosureText(3), "$455,085.82");
    const std::string text = w->amortBuffer().ClipboardText();
    EXPECT_NE(text.find("Annual Percentage Rate (US actuarial):         6.770 %\r\n"),
              std::string::npos)
        << text.substr(0, 1500);
    const auto fees = text.find("Prepaid Finance Charges?:");
    ASSERT_NE(fees, std::string::npos);
    const std::string line = text.substr(fees, text.find("\r\n", fees) - fees);
    EXPECT_EQ(line.substr(line.size() - 9), "$1,500.00") << line;

    // the EU method: the same flow, an effective annual rate to one decimal
    w->findChild<QComboBox*>("cbxAprMethod")->setCurrentIndex(1);
    EXPECT_EQ(w->disclosureText(0), "7.0 %");
    EXPECT_EQ(w->disclosureText(2), "$194,500.00");
    EXPECT_NE(w->amortBuffer().ClipboardText().find("Annual Percentage Rate (EU APRC):"),
              std::string::npos);
    w->close();
}

TEST_F(ShellTest, TheFeesAreSavedWithTheSchedule) {
    QTemporaryDir folder;
    const QString path = folder.filePath("fees.amo");
    TfrmLoanCalcMain launcher(session());
    auto* w = openMortgage(launcher);
    w->findChild<QPushButton*>("btnCalc")->click();
    ASSERT_TRUE(w->saveScheduleFile(path));
    w->findChild<QPushButton*>("btnReset")->click();
    EXPECT_EQ(w->amortBuffer().Record.Fees, 0);
    ASSERT_TRUE(w->loadScheduleFile(path));
    EXPECT_EQ(w->amortBuffer().Record.Fees, 1500);
    EXPECT_EQ(w->findChild<TNumericEdit*>("oedFees")->text(), "$1,500.00");
    EXPECT_EQ(w->disclosureText(2), "$194,500.00");
    w->close();
}
