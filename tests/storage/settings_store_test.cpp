#include "storage/font_ex.h"
#include "storage/form_position.h"
#include "storage/settings_store.h"

#include "settings_test_support.h"

#include <QDir>

#include <stdexcept>

using namespace quorvant;

namespace {

const RegisteredUser owner{"Ada Owner", "Owner & Co."};

} // namespace

using SettingsStoreTest = TempSettingsTest;

TEST_F(SettingsStoreTest, FirstRunOnCleanProfileAndRunCount) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Data"));
    const std::string dataFolder = QDir::toNativeSeparators(dir.path() + "/Data").toStdString();
    {
        TStRegIniEx store(location, owner);
        EXPECT_EQ(store.RunTimes(), 0);
        EXPECT_EQ(store.Version(), "2.5A");
        EXPECT_EQ(store.Data(), dataFolder);
        EXPECT_EQ(store.Database(), dataFolder);
        EXPECT_EQ(store.Name(), "Ada Owner");
        EXPECT_EQ(store.Organization(), "Owner & Co.");
        EXPECT_EQ(store.Preparer(), "Ada Owner");
        EXPECT_EQ(store.PreparersCompany(), "Owner & Co.");
        EXPECT_TRUE(store.ShowHints() && store.ShowButtonHints() && store.ShowToolbarHints());
        EXPECT_TRUE(store.SavePositions() && store.RestorePositions() && store.ColorBackground());
        store.SetCurrentKey(ProductKey);
        EXPECT_FALSE(store.ValueExists("Version")); // an absent version stays absent
        EXPECT_FALSE(store.ValueExists("Run times"));
        store.Shutdown();
    }
    {
        TStRegIniEx store(location, {"Someone Else", ""});
        EXPECT_EQ(store.RunTimes(), 1);       // written at the first shutdown
        EXPECT_EQ(store.Name(), "Ada Owner"); // no second first run
        EXPECT_EQ(store.Preparer(), "Ada Owner");
        store.Shutdown();
    }
    RegistryStore raw(location);
    raw.SetCurrentKey(ProductKey);
    EXPECT_EQ(raw.ReadInteger("Run times", 0), 2);
}

TEST_F(SettingsStoreTest, FirstRunWithoutDataFolderUsesTheBaseFolder) {
    TStRegIniEx store(location, {});
    EXPECT_EQ(store.Data(), location.dataFolder.toStdString());
    EXPECT_EQ(store.Database(), location.dataFolder.toStdString());
    EXPECT_EQ(store.Name(), "");
    EXPECT_EQ(store.Preparer(), "");
}

TEST_F(SettingsStoreTest, OtherVersionResetsTheProductKey) {
    {
        RegistryStore raw(location);
        raw.SetCurrentKey(ProductKey);
        raw.WriteString("Version", "2.4");
        raw.WriteInteger("Run times", 7);
        raw.WriteString("Name", "Old Name");
        raw.SetCurrentKey(WindowKey("Loan Calculator", 1));
        raw.WriteInteger("Left", 100);
        raw.SetCurrentKey(std::string(CompanyKey) + "\\Another Product");
        raw.WriteInteger("Kept", 1);
    }
    {
        TStRegIniEx store(location, owner);
        EXPECT_EQ(store.RunTimes(), 0); // everything before is gone: a first run
        EXPECT_EQ(store.Name(), "Ada Owner");
        store.SetCurrentKey(ProductKey);
        EXPECT_EQ(store.ReadString("Version", ""), "2.5A");
        EXPECT_FALSE(store.KeyExists("Loan Calculator 1"));
        store.SetCurrentKey(CompanyKey);
        EXPECT_TRUE(store.KeyExists("Another Product"));
    }
    // the version now matches: the next start keeps what is there
    {
        RegistryStore raw(location);
        raw.SetCurrentKey(WindowKey("Loan Calculator", 1));
        raw.WriteInteger("Left", 100);
    }
    TStRegIniEx store(location, owner);
    store.SetCurrentKey(WindowKey("Loan Calculator", 1));
    EXPECT_EQ(store.ReadInteger("Left", 0), 100);
}

TEST_F(SettingsStoreTest, VersionMinusOneCountsAsCurrent) {
    {
        RegistryStore raw(location);
        raw.SetCurrentKey(ProductKey);
        raw.WriteString("Version", "-1");
        raw.WriteInteger("Run times", 3);
    }
    TStRegIniEx store(location, owner);
    EXPECT_EQ(store.RunTimes(), 3);
    EXPECT_EQ(store.Version(), "2.5A");
}

TEST_F(SettingsStoreTest, SetterWithUnchangedValueWritesNothing) {
    TStRegIniEx store(location, owner);
    store.Flush();
    const std::string before = fileText();
    const int writes = store.WriteCount();
    const GlobalDefaults g = store.Globals();
    store.SetData(store.Data());
    store.SetName(store.Name());
    store.SetPreparer(store.Preparer());
    store.SetShowHints(true);
    store.SetColorBackground(true);
    store.SetRunTimes(0);
    store.SetSelectedPrinter("Default Printer");
    store.SetPaymentPeriod(g.PaymentPeriod);
    store.SetDaysPerYear(g.DaysPerYear);
    store.SetAmountOfLoan(g.AmountOfLoan);
    store.SetMarginalTaxRate(g.MarginalTaxRate);
    store.SetBusinessUse(g.BusinessUse);
    store.SetAccountFirstName("");
    store.SetLoanZIP("");
    store.Flush();
    EXPECT_EQ(store.WriteCount(), writes);
    EXPECT_EQ(fileText(), before);
    store.SetCurrentKey(ProductKey);
    EXPECT_FALSE(store.ValueExists("Show hints"));
    EXPECT_FALSE(store.ValueExists("Payme&nt Period?:"));

    // a changed value is written once, to its own key, and read back next time
    store.SetShowHints(false);
    store.SetSelectedPrinter("Office");
    store.SetCompoundingPeriod(11);
    store.SetAccelerationPercentage(-32768);
    store.SetFirstInterestRate(7.125f);
    store.SetAccountFirstName("Grace");
    EXPECT_EQ(store.WriteCount(), writes + 6);
    store.Flush();
    TStRegIniEx again(location, owner);
    EXPECT_FALSE(again.ShowHints());
    EXPECT_EQ(again.SelectedPrinter(), "Office");
    EXPECT_EQ(again.Globals().CompoundingPeriod, 11);
    EXPECT_EQ(again.Globals().AccelerationPercentage, -32768);
    EXPECT_EQ(again.Globals().FirstInterestRate, 7.125f);
    EXPECT_EQ(again.AccountDefault(AccountField::FirstName), "Grace");
    again.SetCurrentKey(PrinterKey);
    EXPECT_EQ(again.ReadString("Selected Printer", ""), "Office");
}

TEST_F(SettingsStoreTest, SetterRefusesValueOutsideItsList) {
    TStRegIniEx store(location, owner);
    const int writes = store.WriteCount();
    EXPECT_THROW(store.SetPaymentPeriod(10), std::invalid_argument);
    EXPECT_THROW(store.SetDaysPerYear(2), std::invalid_argument);
    EXPECT_EQ(store.Globals().PaymentPeriod, 5);
    EXPECT_EQ(store.WriteCount(), writes);
}

TEST_F(SettingsStoreTest, PublisherDefaultsOnAFreshLocation) {
    TStRegIniEx store(location, owner);
    const GlobalDefaults& g = store.Globals();
    EXPECT_EQ(g.PaymentPeriod, 5);
    EXPECT_EQ(g.CompoundingPeriod, 6);
    EXPECT_EQ(g.DaysPerYear, 3);
    EXPECT_EQ(g.PointsAre, 1);
    EXPECT_EQ(g.OddDaysInterestCalculation, 2);
    EXPECT_EQ(g.OddDaysInterestPaidWhen, 1);
    EXPECT_EQ(g.ShortPeriodInterestCalculation, 2);
    EXPECT_EQ(g.ShortPeriodInterestPaidHow, 1);
    EXPECT_EQ(g.DepreciationMethod, 1);
    EXPECT_EQ(g.AmountOfLoan, 0);
    EXPECT_EQ(store.SelectedPrinter(), "Default Printer");
    EXPECT_EQ(store.PaperWidth(), 8.5);
}

// Floats found as text are read as decimal text; values out of their list or
// field range, and unreadable ones, fall back to the default.
TEST_F(SettingsStoreTest, StoredValuesAreCheckedOnReading) {
    {
        RegistryStore raw(location);
        raw.SetCurrentKey(PrinterKey);
        raw.WriteString("Paper Width", "7.5");
        raw.SetCurrentKey(ProductKey);
        raw.WriteInteger("Run times", 4);
        raw.WriteString("&Amount of Loan?:", "7.5");
        raw.WriteString("Purcha&se Price?:", "seven");
        raw.WriteInteger("Payme&nt Period?:", 10);
        raw.WriteInteger("Compounding Perio&d?:", -1);
        raw.WriteInteger("Rate &Basis?:", 5);
        raw.WriteInteger("Days Per Year?:", 5);
        raw.WriteInteger("&Twice monthly payment days?:", 12);
        raw.WriteInteger("Acceleration Percen&tage? (%):", 40000);
        raw.WriteInteger("Bus&iness Use? (%):", -32768);
        raw.WriteFloat("Mar&ginal Tax Rate? (%):", 1e39); // beyond a 32-bit float
        raw.WriteString("Show hints", "yes");
        raw.WriteInteger("Show Toolbar hints", 0);
        raw.WriteInteger("Color background", -1); // any non-zero number is true
    }
    TStRegIniEx store(location, owner);
    const GlobalDefaults& g = store.Globals();
    EXPECT_EQ(store.PaperWidth(), 7.5);
    EXPECT_EQ(g.AmountOfLoan, 7.5);
    EXPECT_EQ(g.PurchasePrice, 0);
    EXPECT_EQ(g.PaymentPeriod, 5);
    EXPECT_EQ(g.CompoundingPeriod, 6);
    EXPECT_EQ(g.RateBasis, 5);
    EXPECT_EQ(g.DaysPerYear, 3);
    EXPECT_EQ(g.TwiceMonthlyPaymentDays, 12);
    EXPECT_EQ(g.AccelerationPercentage, 0);
    EXPECT_EQ(g.BusinessUse, -32768);
    EXPECT_EQ(g.MarginalTaxRate, 0);
    EXPECT_TRUE(store.ShowHints());
    EXPECT_FALSE(store.ShowToolbarHints());
    EXPECT_TRUE(store.ColorBackground());
}

TEST_F(SettingsStoreTest, UnreadablePaperWidthAndRunCountGiveDefaults) {
    {
        RegistryStore raw(location);
        raw.SetCurrentKey(PrinterKey);
        raw.WriteString("Paper Width", "8.5in");
        raw.SetCurrentKey(ProductKey);
        raw.WriteInteger("Run times", -3);
    }
    TStRegIniEx store(location, owner);
    EXPECT_EQ(store.PaperWidth(), 8.5);
    EXPECT_EQ(store.RunTimes(), 0);
}

TEST_F(SettingsStoreTest, AccountDefaultsAndTheirFixedLengthCopies) {
    {
        RegistryStore raw(location);
        raw.SetCurrentKey(ProductKey);
        raw.WriteString("Account State", "California");
        raw.WriteString("Account Initial", "Ëlise"); // cut by characters, not bytes
        raw.WriteString("Account Phone 1", "555-0100");
        raw.WriteString("Account Extn", "123456"); // the database keeps 4
        raw.WriteString("Creditor Loan Officer", "M. Officer");
        raw.WriteString("Loan Prop Address", "1 Main St");
    }
    TStRegIniEx store(location, owner);
    EXPECT_EQ(store.AccountDefault(AccountField::State), "California");
    EXPECT_EQ(store.AccountCopy(AccountField::State), "Ca");
    EXPECT_EQ(store.AccountCopy(AccountField::Initial), "Ë");
    EXPECT_EQ(store.AccountCopy(AccountField::Phone1), "555-0100");
    EXPECT_EQ(store.AccountCopy(AccountField::Extn), "1234");
    EXPECT_EQ(store.AccountDefault(AccountField::CreditorLoanOfficer), "M. Officer");
    EXPECT_EQ(store.AccountDefault(AccountField::LoanPropAddress), "1 Main St");
    EXPECT_EQ(store.AccountCopy(AccountField::LoanPropAddress), "");
}

TEST_F(SettingsStoreTest, FormPositionsAreKeptOnScreen) {
    TStRegIniEx store(location, owner);
    store.SetCurrentKey(WindowKey("Loan Calculator", 2));
    FormPosition form{-20, 30, 400, 300, WindowState::Normal};
    SaveFormPosition(form, store);
    EXPECT_EQ(form.left, 1);
    EXPECT_EQ(store.ReadInteger("Left", 0), 1);
    EXPECT_EQ(store.ReadInteger("Top", 0), 30);

    FormPosition elsewhere{500, 600, 400, 300, WindowState::Normal};
    RestoreFormPosition(elsewhere, store);
    EXPECT_EQ(elsewhere.left, 1);
    EXPECT_EQ(elsewhere.top, 30);

    store.SetCurrentKey(WindowKey("Loan Calculator", 1)); // nothing stored: stays
    FormPosition unchanged{500, 600, 400, 300, WindowState::Normal};
    RestoreFormPosition(unchanged, store);
    EXPECT_EQ(unchanged.left, 500);
    store.WriteInteger("Left", 70000);
    store.WriteInteger("Top", -5);
    RestoreFormPosition(unchanged, store);
    EXPECT_EQ(unchanged.left, 500);
    EXPECT_EQ(unchanged.top, 1);
}

TEST_F(SettingsStoreTest, PrinterFontDefaultsAndPersists) {
    const TFontEx fresh(location);
    EXPECT_EQ(fresh.Font(), FontDescription{});
    EXPECT_EQ(fresh.Font().name, "Courier New");
    EXPECT_EQ(fresh.Font().size, 10);
    EXPECT_FALSE(fresh.Font().bold || fresh.Font().italic || fresh.Font().underline ||
                 fresh.Font().strikeOut);

    TFontEx font(location);
    const FontDescription arial{"Arial", 12, true, false, false, true};
    font.Assign(arial);
    EXPECT_EQ(TFontEx(location).Font(), arial);

    RegistryStore raw(location);
    raw.SetCurrentKey(PrinterKey);
    EXPECT_TRUE(raw.ReadBoolean("fsStrike Out", false));
    raw.WriteInteger("Font Size", 0);
    raw.WriteString("Font Name", "");
    raw.Flush();
    EXPECT_EQ(TFontEx(location).Font().size, 10);
    EXPECT_EQ(TFontEx(location).Font().name, "Courier New");
}

// The program's store found through QUORVANT_SETTINGS_DIR.
TEST_F(SettingsStoreTest, ProgramStoreFollowsTheEnvironment) {
    const QByteArray saved = qgetenv(SettingsDirVariable);
    const bool wasSet = qEnvironmentVariableIsSet(SettingsDirVariable);
    qputenv(SettingsDirVariable, dir.path().toLocal8Bit());
    const SettingsLocation found = SettingsLocation::FromSystem();
    EXPECT_EQ(found.iniFile, location.iniFile);

    {
        TStRegIniEx store(SettingsLocation::FromSystem());
        EXPECT_EQ(store.RunTimes(), 0);
        store.EnsureCalculatorKeys("Compound/Simple Interest Calculator");
        store.Shutdown();
    }

    RegistryStore raw(location);
    raw.SetCurrentKey(ProductKey);
    EXPECT_EQ(raw.ReadInteger("Run times", 0), 1);
    if (wasSet)
        qputenv(SettingsDirVariable, saved);
    else
        qunsetenv(SettingsDirVariable);
}

// Values the user could not have entered are not taken from the store: a
// counter at its limit stays there, and a negative program-wide rate or
// points value is left at its default rather than calculated with.
TEST_F(SettingsStoreTest, CountersSaturateAndGlobalRatesAreRangeChecked) {
    {
        TStRegIniEx store(location, owner); // writes the version: no reset below
    }
    {
        RegistryStore raw(location);
        raw.SetCurrentKey(ProductKey);
        raw.WriteInteger("Run times", 2147483647);
        raw.WriteFloat("Annual &Rate? (%):", -50);
        raw.WriteFloat("P&oints? (%):", -1);
    }
    {
        TStRegIniEx store(location, owner);
        EXPECT_EQ(store.RunTimes(), 2147483647);
        EXPECT_EQ(store.Globals().AnnualRate, 0.0f);
        EXPECT_EQ(store.Globals().Points, 0.0f);
        store.Shutdown();
    }
    RegistryStore raw(location);
    raw.SetCurrentKey(ProductKey);
    EXPECT_EQ(raw.ReadInteger("Run times", 0), 2147483647);
}

// Settings that cannot be written at the end of the program are reported,
// not thrown out of main.
TEST_F(SettingsStoreTest, UnwritableSettingsAtExitAreReported) {
    TStRegIniEx store(location);
    store.SetShowHints(false); // something left to write
    // the settings file turns into a folder: nothing can be written there
    QFile::remove(location.iniFile);
    ASSERT_TRUE(QDir().mkpath(location.iniFile));
    std::string reported;
    EXPECT_FALSE(ShutdownReporting(store, [&](const std::string& m) { reported = m; }));
    EXPECT_NE(reported.find("could not be written"), std::string::npos) << reported;
}
