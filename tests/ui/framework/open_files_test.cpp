// Files named to the program (by the file manager or the command line) open
// in a window of their kind, calculated, told by extension or by content.
#include "shell_fixture.h"

#include "calculators/buf_refinance.h"
#include "calculators/buf_simple_amort.h"
#include "storage/recent_files.h"
#include "ui/amortization/amort_simple_window.h"
#include "ui/calculators/refinance_window.h"
#include "ui/framework/launcher.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace quorvant;
using namespace quorvant::test;

namespace {

class OpenFilesTest : public ShellTest {
protected:
    // A schedule of 12,000 over 24 months and an analysis, saved as a user
    // would have saved them.
    QString saveSchedule(const QString& name) {
        TbufSimpleAmort b;
        b.Record.PV = 12000;
        b.Record.NumPmts = 24;
        b.Record.Rate = 7;
        b.Record.OrgDate = DMYtoDate(1, 1, 2026);
        b.Record.FirstPmtDate = DMYtoDate(1, 2, 2026);
        b.Calculate();
        const QString path = dir.filePath(name);
        b.SaveToFile(path.toStdString());
        return path;
    }
    QString saveAnalysis(const QString& name) {
        TbufRefinance b;
        b.Record.NewPV = 150000;
        b.Record.NumPmts = 360;
        b.Record.PossibleRate = 5;
        b.Record.CurrentLoanBalance = 150000;
        b.Record.PmtsRemaining = 300;
        b.Record.CurrentRate = 7;
        b.Record.SoldAfter = 7;
        const QString path = dir.filePath(name);
        b.SaveToFile(path.toStdString());
        return path;
    }
};

} // namespace

TEST_F(OpenFilesTest, SchedulesAndAnalysesOpenInTheirWindows) {
    TfrmLoanCalcMain launcher(session());
    QString why;
    auto* amort = dynamic_cast<TcalcAmortSimple*>(launcher.OpenFile(saveSchedule("car.amo"), why));
    ASSERT_TRUE(amort) << why.toStdString();
    EXPECT_EQ(amort->amortBuffer().Record.PV, 12000);
    EXPECT_EQ(amort->amortBuffer().Schedule.Rows.size(),
              25u); // origination and 24 payments, calculated
    auto* refi = dynamic_cast<TadvRefinance*>(launcher.OpenFile(saveAnalysis("house.ref"), why));
    ASSERT_TRUE(refi) << why.toStdString();
    EXPECT_EQ(refi->refinanceBuffer().Record.NewPV, 150000);
    EXPECT_FALSE(refi->refinanceBuffer().Record.Narrative.empty()); // analysed on opening
    // renamed, a file is told by its first bytes
    const QString renamed = dir.filePath("schedule.bak");
    ASSERT_TRUE(QFile::copy(saveSchedule("other.amo"), renamed));
    EXPECT_TRUE(dynamic_cast<TcalcAmortSimple*>(launcher.OpenFile(renamed, why)))
        << why.toStdString();
}

TEST_F(OpenFilesTest, OtherFilesAreRefusedWithTheReason) {
    TfrmLoanCalcMain launcher(session());
    QString why;
    EXPECT_EQ(launcher.OpenFile(dir.filePath("missing.amo"), why), nullptr);
    EXPECT_TRUE(why.contains("missing.amo")) << why.toStdString();
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a loan\n");
    text.close();
    EXPECT_EQ(launcher.OpenFile(text.fileName(), why), nullptr);
    EXPECT_TRUE(why.contains("neither a saved schedule")) << why.toStdString();
}

// File > Recent Files: the last eight files opened or saved, newest first and
// each once; one that is gone is taken off the list when it is chosen.
TEST_F(OpenFilesTest, RecentFilesKeepTheLastEight) {
    TRecentFiles recent(settings());
    for (int i = 1; i <= 10; ++i)
        recent.Add("/loans/" + std::to_string(i) + ".amo");
    recent.Add("/loans/5.amo");
    const auto files = recent.Files();
    ASSERT_EQ(files.size(), 8u);
    EXPECT_EQ(files.front(), "/loans/5.amo");
    EXPECT_EQ(files[1], "/loans/10.amo");
    EXPECT_EQ(std::count(files.begin(), files.end(), "/loans/5.amo"), 1);
    EXPECT_EQ(std::find(files.begin(), files.end(), "/loans/1.amo"), files.end());

    TfrmLoanCalcMain launcher(session());
    QString why;
    const QString opened = saveSchedule("car.amo");
    ASSERT_TRUE(launcher.OpenFile(opened, why));
    EXPECT_EQ(recent.Files().front(), QFileInfo(opened).absoluteFilePath().toStdString());
    {
        ModalAnswer answer; // the message that the file is gone
        launcher.openRecentFile("/loans/10.amo");
        EXPECT_TRUE(answer.text().contains("no longer there")) << answer.text().toStdString();
    }
    const auto after = recent.Files();
    EXPECT_EQ(std::find(after.begin(), after.end(), "/loans/10.amo"), after.end());
}
