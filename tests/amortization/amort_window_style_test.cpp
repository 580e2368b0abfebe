#include "ui/framework/shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/toolbar_icons.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QPalette>
#include <QToolBar>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// A dark palette as a desktop's dark style sets it.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(55, 55, 58));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 63));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    return p;
}

// Sets the program's palette and font for one test.
struct LookFor {
    LookFor(const QPalette& palette, int pointSize)
        : palette_(qApp->palette()), font_(qApp->font()) {
        QApplication::setPalette(palette);
        QFont f = font_;
        f.setPointSize(pointSize);
        QApplication::setFont(f);
    }
    ~LookFor() {
        QApplication::setPalette(palette_);
        QApplication::setFont(font_);
    }
    QPalette palette_;
    QFont font_;
};

} // namespace

// Under a dark style with a larger font every total shows whole: a label is
// as wide as its text, for totals in the millions too.
TEST_F(ShellTest, TotalsShowWholeUnderADarkStyleAndALargeFont) {
    LookFor dark(darkPalette(), 14);
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    ASSERT_TRUE(w);
    for (double pv : {100000.0, 25000000.0}) {
        SCOPED_TRACE(pv);
        edit(w, "oedPV")->setText(QString::number(pv));
        edit(w, "oedNumPmts")->setText("360");
        edit(w, "oedRate")->setText("6");
        w->findChild<QDateEdit*>("oedOrgDate")->setDate(QDate(2026, 1, 15));
        w->findChild<QDateEdit*>("oedFirstPmtDate")->setDate(QDate(2026, 3, 1));
        press(w, "btnCalc");
        QApplication::processEvents();
        for (const char* name :
             {"lTotalPmt", "lTotalPrincipal", "lTotalInterest", "lRunningTotalPmt",
              "lRunningTotalPrincipal", "lRunningTotalInterest"}) {
            auto* l = w->findChild<QLabel*>(name);
            ASSERT_TRUE(l);
            EXPECT_FALSE(l->text().isEmpty());
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << name << " " << l->text().toStdString();
        }
    }
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The toolbar holds every command of the window's speed buttons, each with a
// picture; the commands the menus have are the menus' own actions, so they
// are enabled and disabled with them; Calc names its key.
TEST_F(ShellTest, ToolbarHasEveryCommandWithAPicture) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    ASSERT_TRUE(w);
    auto* bar = w->findChild<QToolBar*>("tbAmort");
    ASSERT_TRUE(bar);
    const struct {
        const char* button;
        const char* action;
    } commands[] = {{"btnFirst", "btnFirst"}, {"btnPrev", "btnPrev"},  {"btnNext", "btnNext"},
                    {"btnLast", "btnLast"},   {"tbCalc", "mnuCalc"},   {"btnSave", "btnSave"},
                    {"btnOpen", "btnOpen"},   {"tbPrint", "mnuPrint"}, {"tbCopy", "mnuCopy"},
                    {"tbReset", "mnuReset"},  {"tbUndo", "mnuUndo"},   {"tbHelp", "mnuHelpWindow"},
                    {"tbClose", "mnuExit"}};
    int buttons = 0;
    for (QAction* a : bar->actions())
        buttons += a->isSeparator() ? 0 : 1;
    EXPECT_EQ(buttons, 13);
    for (const auto& c : commands) {
        SCOPED_TRACE(c.button);
        QAction* a = w->action(c.action);
        ASSERT_TRUE(a && bar->actions().contains(a));
        EXPECT_EQ(bar->widgetForAction(a)->objectName(), c.button);
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_FALSE(a->icon().pixmap(24).isNull());
    }
    EXPECT_EQ(w->action("mnuCalc")->toolTip(), "Calculate [F9]");

    // Calc on the toolbar is the menu's: off while the schedule shows
    edit(w, "oedPV")->setText("100000");
    edit(w, "oedNumPmts")->setText("360");
    edit(w, "oedRate")->setText("6");
    w->action("mnuCalc")->trigger();
    EXPECT_TRUE(w->scheduleShown());
    EXPECT_FALSE(bar->widgetForAction(w->action("mnuCalc"))->isEnabled());
    EXPECT_TRUE(bar->widgetForAction(w->action("mnuPrint"))->isEnabled());
    edit(w, "oedRate")->setText("7");
    EXPECT_TRUE(bar->widgetForAction(w->action("mnuCalc"))->isEnabled());
    EXPECT_FALSE(bar->widgetForAction(w->action("mnuPrint"))->isEnabled());
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Our own pictures stand in where the icon theme has none: drawn, not blank.
TEST(ToolbarIcons, OwnPicturesAreDrawnWhereTheThemeHasNone) {
    for (ToolGlyph g :
         {ToolGlyph::First, ToolGlyph::Calc, ToolGlyph::Save, ToolGlyph::Open, ToolGlyph::Print,
          ToolGlyph::Copy, ToolGlyph::Reset, ToolGlyph::Undo, ToolGlyph::Help, ToolGlyph::Close}) {
        const QImage image =
            toolbarIcon("quorvant-no-such-icon", g).pixmap(QSize(24, 24)).toImage();
        ASSERT_FALSE(image.isNull());
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(inked, 10) << static_cast<int>(g);
    }
}
