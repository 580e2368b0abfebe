#include "shell_fixture.h"

#include "storage/dbase/empty_database.h"
#include "ui/amortization/amort_db_window.h"
#include "ui/amortization/amort_details_window.h"
#include "ui/amortization/amort_settings_window.h"
#include "ui/amortization/amort_simple_window.h"
#include "ui/amortization/list_all_accounts_window.h"
#include "ui/amortization/progress_window.h"
#include "ui/framework/global_options_dialog.h"
#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/report_setup_dialog.h"
#include "ui/framework/small_dialogs.h"
#include "ui/framework/toolbar_icons.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QPrinter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <memory>

using namespace quorvant;
using namespace quorvant::test;

namespace {

// Whether `w` is a part of another control that speaks for it: the text
// field of a combo box or a date field, the tabs of a page control.
bool partOfAControl(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return qobject_cast<const QTabBar*>(w) && qobject_cast<QTabWidget*>(w->parentWidget());
}

QString nameOf(const QWidget* w) {
    return QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
}

// A toolbar's button: reached by the pointer and by a screen reader's
// review alone, never by the keyboard's focus.
bool toolbarButton(const QWidget* w) {
    return qobject_cast<const QToolButton*>(w) && qobject_cast<QToolBar*>(w->parentWidget());
}

// A name a screen reader can say: a word, not "|<" or "<<".
bool sayable(const QString& name) {
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
}

// What a screen reader would find wrong with `window`: every widget that
// takes the keyboard focus, and every toolbar button, needs a name that is
// words, and a field or button of the window framework (those with a help
// topic) a description too.
std::string faults(QWidget* window) {
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // hidden (the schedule before Calc) or handing its focus on
        if (w->isHidden() || (w->focusPolicy() == Qt::NoFocus && !toolbarButton(w)) ||
            w->focusProxy() || partOfAControl(w) || (w->isWindow() && w != window))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a) {
            found << nameOf(w) + ": no accessible interface";
            continue;
        }
        const QString name = a->text(QAccessible::Name).trimmed();
        if (w != window && name.isEmpty())
            found << nameOf(w) + ": no name";
        // (a list box says its value, "=" as well: its label names it)
        else if (w != window && !qobject_cast<QComboBox*>(w) && !sayable(name))
            found << nameOf(w) + ": a name of no words (" + name + ")";
        if (w->property("helpTopic").isValid() &&
            a->text(QAccessible::Description).trimmed().isEmpty())
            found << nameOf(w) + " (" + a->text(QAccessible::Name) + "): no description";
    }
    return found.join('\n').toStdString();
}

} // namespace

TEST_F(ShellTest, EveryWindowNamesItsControlsForScreenReaders) {
    TfrmLoanCalcMain launcher(session());
    EXPECT_EQ(faults(&launcher), "") << "launcher";
    for (const TCalcKind& kind : TfrmLoanCalcMain::Kinds()) {
        TCalcForm* w = launcher.OpenCalculator(kind.name);
        ASSERT_TRUE(w) << kind.name.toStdString();
        EXPECT_EQ(faults(w), "") << kind.name.toStdString();
        w->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTemporaryDir database;
    dbase::createEmptyDatabase(std::filesystem::path(database.path().toStdString()));
    const std::filesystem::path folder(database.path().toStdString());
    TAccountRecord account;
    TScheduleRecord schedule;
    TbufSimpleAmort::RowList rows;
    QPrinter printer;
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> dialogs[] = {
        {"global options",
         [&] { return std::make_unique<TfrmGlobalSettings>(settings(), TNumberFormat::us()); }},
        {"tip", [] { return std::make_unique<TTipDialog>(); }},
        {"about", [&] { return std::make_unique<TAboutBox>(settings()); }},
        {"printer", [&] { return std::make_unique<TfrmSetPrinter>(settings()); }},
        {"report setup", [&] { return std::make_unique<TReportSetupDialog>(printer, false); }},
        {"loan details", [&] { return std::make_unique<TfrmAmortDetails>(session()); }},
        {"loan settings", [] { return std::make_unique<TAmortSimpleSettingsForm>(); }},
        {"accounts list", [&] { return std::make_unique<TfrmListAllAccnts>(folder); }},
        {"pack", [&] { return std::make_unique<TfrmProgress>(folder); }},
        {"database save",
         [&] {
             auto w = std::make_unique<TfrmAmortDb>(folder);
             w->Prepare(&account, &schedule, TfrmAmortDb::ModeSave, &rows);
             return w;
         }},
        {"database load",
         [&] {
             auto w = std::make_unique<TfrmAmortDb>(folder);
             w->Prepare(&account, &schedule, TfrmAmortDb::ModeGet, &rows);
             return w;
         }},
    };
    EXPECT_EQ(faults(&THelpWindow::instance()), "") << "help";
    for (const auto& [what, make] : dialogs) {
        std::unique_ptr<QWidget> dialog = make();
        EXPECT_EQ(faults(dialog.get()), "") << what;
    }
}

TEST_F(ShellTest, FieldsAreNamedByTheirCaptionsAndTheScheduleGridByItsHeaders) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    ASSERT_TRUE(w);
    // "&Amount of Loan?:": the caption as it reads, and what the field takes
    QAccessibleInterface* pv = QAccessible::queryAccessibleInterface(edit(w, "oedPV"));
    ASSERT_TRUE(pv);
    EXPECT_EQ(pv->text(QAccessible::Name), "Amount of Loan?");
    EXPECT_FALSE(pv->text(QAccessible::Description).isEmpty());
    QAccessibleInterface* calc =
        QAccessible::queryAccessibleInterface(w->findChild<QPushButton*>("btnCalc"));
    EXPECT_EQ(calc->text(QAccessible::Name), "Calc");
    EXPECT_EQ(calc->text(QAccessible::Description), "Calculate [Alt][C]");

    // the grid's columns read by their headers
    edit(w, "oedPV")->setText("10000");
    edit(w, "oedNumPmts")->setText("12");
    edit(w, "oedRate")->setText("6");
    press(w, "btnCalc");
    ASSERT_TRUE(w->scheduleShown());
    EXPECT_EQ(faults(w), ""); // the year tabs, the grid and the chart page too
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(w->grid());
    ASSERT_TRUE(grid && grid->tableInterface());
    QAccessibleTableInterface* table = grid->tableInterface();
    EXPECT_EQ(table->rowCount(), 13);
    // the extra principal and the rate follow (hidden without changes)
    const QStringList headers{"#/YR",     "Date",    "Payment", "Principal",
                              "Interest", "Balance", "Extra",   "Rate"};
    ASSERT_EQ(table->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(table->columnDescription(c), headers[c]) << c;
    // a cell names its column
    QAccessibleInterface* cell = table->cellAt(1, 2);
    ASSERT_TRUE(cell && cell->tableCellInterface());
    const QList<QAccessibleInterface*> header = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0]->text(QAccessible::Name), "Payment");
    // the header cells are made for the caller: handed to the cache, which
    // deletes them
    for (QAccessibleInterface* h : header)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(h));
    w->close();
}

// The schedule window's toolbar buttons are drawn pictures: each is named by
// what its hint says, and keeps its keys in the hint.
TEST_F(ShellTest, ToolbarButtonsAreNamedByTheirHints) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    ASSERT_TRUE(w);
    const std::pair<const char*, const char*> buttons[] = {
        {"btnFirst", "First Year or All"},
        {"btnPrev", "Goto Prior Year"},
        {"btnNext", "Goto Next Year"},
        {"btnLast", "Goto Last Year"},
        {"tbCalc", "Calculate"},
        {"btnSave", "Save data"},
        {"btnOpen", "Load data from disk"},
        {"tbPrint", "Print schedule"},
        {"tbCopy", "Copy to clipboard"},
        {"tbReset", "Set to application's defaults"},
        {"tbUndo", "Undo changes since last calculation"},
        {"tbHelp", "Help"},
        {"tbClose", "Close"},
    };
    auto* bar = w->findChild<QToolBar*>("tbAmort");
    ASSERT_TRUE(bar);
    QStringList all;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (!b->objectName().startsWith("qt_"))
            all << b->objectName();
    EXPECT_EQ(all.size(), std::size(buttons)) << all.join(' ').toStdString();
    for (const auto& [button, name] : buttons) {
        auto* b = bar->findChild<QToolButton*>(button);
        ASSERT_TRUE(b) << button;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        ASSERT_TRUE(a) << button;
        EXPECT_EQ(a->text(QAccessible::Name), name) << button;
    }
    EXPECT_EQ(bar->findChild<QToolButton*>("tbCalc")->toolTip(), "Calculate [F9]");
    EXPECT_EQ(spokenName("Goto Prior Year [Ctrl][PgUp]"), "Goto Prior Year");
    EXPECT_EQ(spokenName("Copy to clipboard."), "Copy to clipboard");
    w->close();
}
