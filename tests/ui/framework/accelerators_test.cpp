#include "shell_fixture.h"

#include "ui/calculators/calculator_windows.h"
#include "ui/framework/launcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include <map>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// The accelerator letter of a caption ("&File": f), 0 when it has none.
QChar accelerator(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// Adds the caption's letter to `seen`, and a failure when it is taken.
void claim(std::map<QChar, QString>& seen, const QString& text, const QString& where) {
    const QChar c = accelerator(text);
    if (c.isNull())
        return;
    const auto [it, added] = seen.emplace(c, text);
    EXPECT_TRUE(added) << where.toStdString() << ": '" << QString(c).toStdString() << "' of \""
                       << text.toStdString() << "\" and of \"" << it->second.toStdString() << "\"";
}

// Every menu of the bar opens with a letter of its own, and the items of
// each menu differ in theirs.
void checkMenus(QMenuBar* bar, std::map<QChar, QString>& seen, const QString& where) {
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            continue;
        EXPECT_TRUE(a->menu()) << where.toStdString() << ": \"" << a->text().toStdString()
                               << "\" on the menu bar is no menu";
        EXPECT_FALSE(accelerator(a->text()).isNull())
            << where.toStdString() << ": menu \"" << a->text().toStdString() << "\"";
        claim(seen, a->text(), where);
        if (QMenu* menu = a->menu()) {
            std::map<QChar, QString> items;
            for (QAction* item : menu->actions()) {
                if (item->isSeparator() || item->text().isEmpty())
                    continue;
                // Exit can be chosen with its letter in every window
                if (item->objectName() == "mnuExit") {
                    EXPECT_FALSE(accelerator(item->text()).isNull())
                        << where.toStdString() << ": \"" << item->text().toStdString() << "\"";
                }
                claim(items, item->text(), where + " > " + a->text());
            }
        }
    }
}

// The captions a user reaches with Alt on what the window shows now.
void checkShown(QWidget* window, std::map<QChar, QString> seen, const QString& where) {
    for (auto* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible())
            claim(seen, b->text(), where);
    for (auto* g : window->findChildren<QGroupBox*>())
        if (g->isVisible())
            claim(seen, g->title(), where);
    for (auto* l : window->findChildren<QLabel*>())
        if (l->isVisible() && l->buddy())
            claim(seen, l->text(), where);
}

} // namespace

TEST_F(ShellTest, EveryAcceleratorOfAWindowIsItsOwn) {
    TfrmLoanCalcMain launcher(session());
    launcher.show();
    {
        std::map<QChar, QString> seen;
        checkMenus(launcher.menuBar(), seen, "launcher");
        checkShown(&launcher, seen, "launcher");
    }
    for (const TCalcKind& kind : TfrmLoanCalcMain::Kinds()) {
        TCalcForm* w = launcher.OpenCalculator(kind.name);
        ASSERT_TRUE(w) << kind.name.toStdString();
        std::map<QChar, QString> seen;
        if (auto* bar = w->findChild<QMenuBar*>())
            checkMenus(bar, seen, kind.name);
        QTabWidget* pages = w->pageControl();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            checkShown(w, seen, kind.name + " / " + pages->tabText(i));
        }
        w->close();
    }
}

// Alt with a letter that opens nothing types nothing into a field.
TEST_F(ShellTest, AnUnusedAltLetterTypesNothing) {
    TfrmLoanCalcMain launcher(session());
    TCalcForm* w = launcher.OpenCalculator(TbufLoan::KindCaption);
    auto* pv = w->findChild<QLineEdit*>("oedPV");
    pv->setText("100");
    const QString before = pv->text();
    QKeyEvent altQ(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, "q");
    QApplication::sendEvent(pv, &altQ);
    EXPECT_EQ(pv->text(), before);
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(pv, &digit);
    EXPECT_NE(pv->text(), before); // plain typing still types
    w->close();
}
