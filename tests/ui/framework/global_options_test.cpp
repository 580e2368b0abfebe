#include "shell_fixture.h"

#include "ui/framework/global_options_dialog.h"

#include <QComboBox>
#include <QLineEdit>

using namespace quorvant;
using namespace quorvant::test;

TEST_F(ShellTest, GlobalOptionsFreshInstallation) {
    TfrmGlobalSettings dialog(settings(), TNumberFormat::us());
    auto text = [&](const char* name) { return dialog.findChild<QComboBox*>(name)->currentText(); };
    EXPECT_EQ(text("cbxPointsAre"), "With First");
    EXPECT_EQ(text("cbxCmpPYR"), "Monthly");
    EXPECT_EQ(text("cbxAmortMthd"), "Normal");
    EXPECT_EQ(text("cbxRateBasis"), "Ordinary");
    EXPECT_EQ(text("cbxUSRule"), "False");
    EXPECT_EQ(text("cbxDaysPerYear"), "Actual/360");
    EXPECT_EQ(text("cbxPYR"), "Monthly");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edData")->text().toStdString(), settings().Data());
}

TEST_F(ShellTest, GlobalOptionsStoreOnOkOnly) {
    TStRegIniEx& store = settings();
    {
        // OK with nothing changed writes nothing
        TfrmGlobalSettings dialog(store, TNumberFormat::us());
        const int before = store.WriteCount();
        dialog.accept();
        EXPECT_EQ(store.WriteCount(), before);
    }
    {
        // Defaults then Cancel leaves every stored value
        TfrmGlobalSettings dialog(store, TNumberFormat::us());
        const std::string data = store.Data();
        dialog.btnDefaultsClick();
        dialog.reject();
        EXPECT_EQ(store.Data(), data);
    }
    {
        TfrmGlobalSettings dialog(store, TNumberFormat::us());
        dialog.findChild<QComboBox*>("cbxDaysPerYear")->setCurrentIndex(1); // Actual/365
        dialog.findChild<QLineEdit*>("oedRate")->setText("6.75");
        dialog.accept();
    }
    restartSettings();
    EXPECT_EQ(settings().Globals().DaysPerYear, 4);
    EXPECT_FLOAT_EQ(settings().Globals().AnnualRate, 6.75f);
    TfrmGlobalSettings dialog(settings(), TNumberFormat::us());
    EXPECT_EQ(dialog.findChild<QComboBox*>("cbxDaysPerYear")->currentText(), "Actual/365");
    // Defaults then OK: publisher values, hidden pages included, empty texts
    dialog.btnDefaultsClick();
    dialog.accept();
    EXPECT_EQ(settings().Data(), "");
    EXPECT_EQ(settings().Preparer(), "");
    EXPECT_EQ(settings().Globals().UseForStartingDate, 2); // First this month
    EXPECT_EQ(settings().Globals().DaysPerYear, 3);
}

TEST_F(ShellTest, GlobalOptionsCutTheLongPreparerName) {
    settings().SetPreparer(std::string(50, 'x'));
    TfrmGlobalSettings dialog(settings(), TNumberFormat::us());
    EXPECT_EQ(dialog.Record.Preparer.size(), 40u);
    dialog.accept();
    EXPECT_EQ(settings().Preparer(), std::string(40, 'x'));
}
