#include "shell_fixture.h"

#include "ui/framework/launcher.h"
#include "ui/framework/report_system.h"
#include "ui/framework/screen_fit.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace quorvant;
using namespace quorvant::test;

namespace {
// A 1366 x 768 screen at a scale of 1.5, in logical pixels.
const QSize smallScreen(1366 * 2 / 3, 768 * 2 / 3);
} // namespace

// Every calculator window fits a 1366 x 768 screen at 1.5: its minimum and
// its size leave room for the title bar, and its buttons are still on its
// scrolling page; on a large screen it keeps the size it asks for.
TEST_F(ShellTest, EveryCalculatorWindowFitsASmallScreen) {
    TfrmLoanCalcMain launcher(session());
    for (const TCalcKind& kind : TfrmLoanCalcMain::Kinds()) {
        if (!kind.create)
            continue;
        SCOPED_TRACE(kind.name.toStdString());
        TCalcForm* w = launcher.OpenCalculator(kind.name);
        ASSERT_TRUE(w);
        const QSize wished = w->minimumSize();
        w->fitToScreen(smallScreen);
        // the frame the platform draws around it, or what one takes at most
        QSize chrome = w->frameGeometry().size() - w->size();
        if (chrome.isNull())
            chrome = FrameAllowance;
        const QSize room = smallScreen - chrome;
        EXPECT_LE(w->minimumSize().width(), room.width());
        EXPECT_LE(w->minimumSize().height(), room.height());
        EXPECT_LE(w->minimumSizeHint().height(), room.height());
        EXPECT_LE(w->width(), room.width());
        EXPECT_LE(w->height(), room.height());
        auto* scroll = w->findChild<QScrollArea*>("sbxContent");
        ASSERT_TRUE(scroll);
        EXPECT_TRUE(scroll->widget()->isAncestorOf(w->findChild<QPushButton*>("btnClose")));
        // a large screen takes the window as it asked to be
        w->fitToScreen(QSize(1920, 1080));
        EXPECT_GE(w->minimumSize().width(), wished.width());
        EXPECT_GE(w->minimumSize().height(), wished.height());
        w->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ScreenFit, ReportPreviewNeverOpensLargerThanTheScreen) {
    const struct {
        QSize screen, expected;
    } cases[] = {
        {QSize(1920, 1080), QSize(900, 700)},
        {smallScreen, smallScreen - FrameAllowance},
        {QSize(800, 600), QSize(800 - FrameAllowance.width(), 600 - FrameAllowance.height())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportPreviewSize(c.screen), c.expected) << c.screen.width();
}

TEST(ScreenFit, AFrameIsMovedOntoTheArea) {
    const QRect area(0, 0, 910, 512);
    const struct {
        QPoint wanted;
        QSize frame;
        QPoint expected;
    } cases[] = {
        {{100, 100}, {400, 300}, {100, 100}}, // on the screen: stays
        {{700, 400}, {400, 300}, {510, 212}}, // past the bottom right: back
        {{-50, -20}, {400, 300}, {0, 0}},     // past the top left
        {{300, 300}, {1000, 600}, {0, 0}},    // larger than the area: its corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeInArea(c.wanted, c.frame, area), c.expected);
}

// A dialog larger than the screen is made to fit when it shows.
TEST(ScreenFit, ALargeDialogShrinksOntoTheScreen) {
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.resize(1350, 1050);
    dialog.move(200, 100);
    fitWindowInArea(&dialog, QRect(QPoint(0, 0), smallScreen));
    EXPECT_LE(dialog.width() + FrameAllowance.width(), smallScreen.width());
    EXPECT_LE(dialog.height() + FrameAllowance.height(), smallScreen.height());
    EXPECT_EQ(dialog.pos(), QPoint(0, 0));
}

// A dialog whose pages alone cannot shrink enough scrolls them: it fits the
// screen with its buttons below the pages.
TEST(ScreenFit, ADialogWithAScrollingPageGivesUpThePagesHeight) {
    QWidget dialog(nullptr, Qt::Dialog);
    auto* scroll = new TFitScrollArea;
    auto* page = new QWidget;
    page->setMinimumSize(500, 900);
    scroll->setWidget(page);
    auto* button = new QPushButton("Close");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(scroll);
    layout->addWidget(button);
    dialog.resize(520, 960);
    fitWindowInArea(&dialog, QRect(QPoint(0, 0), smallScreen));
    EXPECT_LE(dialog.height() + FrameAllowance.height(), smallScreen.height());
    EXPECT_LE(dialog.minimumHeight() + FrameAllowance.height(), smallScreen.height());
    EXPECT_GE(dialog.width(), 500); // the page's width, not given up
}
