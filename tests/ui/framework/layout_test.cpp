#include "shell_fixture.h"

#include "ui/framework/global_options_dialog.h"
#include "ui/framework/launcher.h"
#include "ui/framework/small_dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace quorvant;
using namespace quorvant::test;

TEST_F(ShellTest, LauncherCaptionsStartBesideTheirPictures) {
    TfrmLoanCalcMain launcher(session());
    for (const TCalcKind& kind : TfrmLoanCalcMain::Kinds()) {
        const QString text = launcher.kindButton(kind.button)->text();
        EXPECT_EQ(text, text.trimmed()) << kind.button;
        EXPECT_TRUE(launcher.kindButton(kind.button)->styleSheet().contains("text-align: left"));
    }
}

TEST_F(ShellTest, GlobalOptionsPageHasAName) {
    TfrmGlobalSettings dialog(settings(), session().Format());
    auto* pages = dialog.findChild<QTabWidget*>();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->tabText(0), "General");
}

TEST_F(ShellTest, AboutBoxTextsKeepOffTheFrame) {
    TAboutBox about(settings());
    const auto labels = about.findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    for (QLabel* l : labels) {
        const QMargins m = l->contentsMargins();
        EXPECT_GE(m.left(), 8) << l->text().toStdString();
        EXPECT_GE(m.top(), 8) << l->text().toStdString();
    }
}

// A second window of a kind, and a window of another kind, do not open on
// top of the first.
TEST_F(ShellTest, NewWindowsCascade) {
    TfrmLoanCalcMain launcher(session());
    launcher.show();
    TCalcForm* first = launcher.OpenCalculator("Loan Calculator");
    TCalcForm* second = launcher.OpenCalculator("Loan Calculator");
    TCalcForm* other = launcher.OpenCalculator("Balloon Payment Calculator");
    QApplication::processEvents();
    EXPECT_NE(second->pos(), first->pos());
    EXPECT_NE(other->pos(), first->pos());
    EXPECT_NE(other->pos(), second->pos());
    for (TCalcForm* w : {first, second, other})
        w->close();
}
