#include "shell_fixture.h"

#include "ui/amortization/progress_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/small_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>

#include <functional>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Answers each tip of the day as it shows: keeps its tip and unticks "Show
// Tips at Startup" when asked to.
class TipAnswer {
public:
    explicit TipAnswer(bool untick = false) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this, untick] {
            if (auto* tip = qobject_cast<TTipDialog*>(QApplication::activeModalWidget())) {
                shown.push_back(tip->tipIndex());
                if (untick)
                    tip->findChild<QCheckBox*>("cbShowTips")->setChecked(false);
                tip->accept();
            }
        });
        timer_.start();
    }
    std::vector<int> shown;

private:
    QTimer timer_;
};

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

// The first run: the progress window first, the tip of the day once it is closed.
TEST_F(ShellTest, TheTipOfTheDayWaitsForTheProgressWindow) {
    settings().SetDatabase(dir.filePath("db").toStdString());
    QDir().mkpath(dir.filePath("db"));
    TfrmLoanCalcMain launcher(session());
    TipAnswer tips;
    launcher.startUp(true, true);
    auto* progress = launcher.findChild<TfrmProgress*>();
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(tips.shown.empty()); // nothing modal under the progress window
    progress->close();
    EXPECT_TRUE(waitFor([&] { return !tips.shown.empty(); }));
    EXPECT_EQ(tips.shown.size(), 1u);
}

// Each start shows the tip after the last one shown; unticking "Show Tips at
// Startup" is kept.
TEST_F(ShellTest, TipsFollowOneAnotherAndCanBeTurnedOff) {
    const int count = static_cast<int>(TipList().size());
    std::vector<int> shown;
    for (int run = 0; run < 3; ++run) {
        restartSettings();
        TfrmLoanCalcMain launcher(session());
        EXPECT_TRUE(launcher.tipsAtStartup());
        TipAnswer tips;
        launcher.startUp(false, launcher.tipsAtStartup());
        ASSERT_EQ(tips.shown.size(), 1u);
        shown.push_back(tips.shown[0]);
    }
    EXPECT_EQ(shown[1], (shown[0] + 1) % count);
    EXPECT_EQ(shown[2], (shown[1] + 1) % count);
    {
        restartSettings();
        TfrmLoanCalcMain launcher(session());
        TipAnswer tips(true);
        launcher.showTipOfTheDay(); // Help > Tips
        ASSERT_EQ(tips.shown.size(), 1u);
    }
    restartSettings();
    TfrmLoanCalcMain launcher(session());
    EXPECT_FALSE(launcher.tipsAtStartup());
}
