#include "shell_fixture.h"

#include "ui/amortization/amort_simple_window.h"
#include "ui/framework/launcher.h"
#include "ui/framework/small_dialogs.h"

#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

using namespace quorvant;
using namespace quorvant::test;

TEST(Texts, TipsNameMenusWithoutBraces) {
    for (const QString& tip : TipList()) {
        EXPECT_FALSE(tip.contains('{') || tip.contains('}')) << tip.toStdString();
        EXPECT_FALSE(tip.contains("  ")) << tip.toStdString();
    }
}

TEST_F(ShellTest, LauncherHelpMenuNamesTheHomepages) {
    TfrmLoanCalcMain launcher(session());
    QStringList items;
    for (QAction* menu : launcher.menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                items << a->text();
    EXPECT_TRUE(items.contains("Quorvant's Homepage")) << items.join(" | ").toStdString();
}

// "Loan Settings..." opens "Loan Settings"; the Quick Save warning reads in
// paragraphs, offers Help, and cancelling leaves the setting.
TEST_F(ShellTest, ScheduleWindowDialogsSayWhatTheyAre) {
    TfrmLoanCalcMain launcher(session());
    auto* w = static_cast<TcalcAmortSimple*>(launcher.OpenCalculator(TbufSimpleAmort::KindCaption));
    QString title, text;
    bool help = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            help = box->button(QMessageBox::Help) != nullptr;
            box->button(QMessageBox::Cancel)->click();
        } else if (auto* d = qobject_cast<QDialog*>(modal)) {
            title = d->windowTitle();
            d->reject();
        }
    });
    timer.start();
    w->action("mnuSettings")->trigger();
    EXPECT_EQ(title, "Loan Settings");
    EXPECT_EQ(w->action("mnuSettings")->text().remove('&'), "Loan Settings...");
    const bool quick = w->action("mnuQuickSaveLoad")->isChecked();
    w->action("mnuQuickSaveLoad")->trigger();
    EXPECT_EQ(w->action("mnuQuickSaveLoad")->isChecked(), quick);
    EXPECT_TRUE(help);
    EXPECT_TRUE(text.contains("vice versa")) << text.toStdString();
    EXPECT_FALSE(text.contains("visa versa"));
    EXPECT_EQ(text.count("\n\n"), 3) << text.toStdString(); // four paragraphs
    EXPECT_FALSE(text.contains("&&"));
    w->close();
}
