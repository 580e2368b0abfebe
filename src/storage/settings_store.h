#pragma once

#include "core/foundation/version.h"
#include "storage/account_defaults.h"
#include "storage/global_defaults.h"
#include "storage/registered_user.h"
#include "storage/registry_store.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace quorvant {

inline constexpr std::string_view CompanyKey = "Software\\Tallowbrook Software";
inline constexpr std::string_view ProductSubKey = "Quorvant v2.5";
inline constexpr std::string_view ProductKey = "Software\\Tallowbrook Software\\Quorvant v2.5";
inline constexpr std::string_view PrinterKey =
    "Software\\Tallowbrook Software\\Quorvant v2.5\\Printer";
// The settings version this edition writes; any other stored version resets
// the whole product key at start-up.
inline constexpr std::string_view SettingsVersion = VersionText;

// The key of a calculator kind ("...\Loan Calculator") and of one of its
// windows ("...\Loan Calculator 1").
std::string KindKey(std::string_view kindCaption);
std::string WindowKey(std::string_view kindCaption, int windowNumber);

// The one store of every persistent setting. Construction runs the start-up
// sequence: the version check, the first-run step, and reading every
// program-wide preference, calculator default, printer setting and account
// default into fields. Each setter stores its value only when it differs from
// the field, selecting the key the value belongs to. Other readers select
// their key (SetCurrentKey) right before their reads and writes.
class TStRegIniEx : public RegistryStore {
public:
    explicit TStRegIniEx(const SettingsLocation& location,
                         RegisteredUser user = SystemRegisteredUser());

    // Program end: "Run times" becomes the count read at start-up plus 1, and
    // everything pending is written.
    void Shutdown();

    // Makes sure the kind key and its two window keys can be used.
    void EnsureCalculatorKeys(std::string_view kindCaption);

    const std::string& RegisteredOwner() const { return user_.owner; }
    const std::string& RegisteredOrganization() const { return user_.organization; }

    // Root-key preferences.
    const std::string& Version() const { return version_; }
    int RunTimes() const { return runTimes_; }
    const std::string& Data() const { return data_; }
    const std::string& Database() const { return database_; }
    const std::string& Name() const { return name_; }
    const std::string& Organization() const { return organization_; }
    bool ShowHints() const { return showHints_; }
    bool ShowButtonHints() const { return showButtonHints_; }
    bool ShowToolbarHints() const { return showToolbarHints_; }
    bool SavePositions() const { return savePositions_; }
    bool RestorePositions() const { return restorePositions_; }
    bool ColorBackground() const { return colorBackground_; }
    const std::string& Preparer() const { return preparer_; }
    const std::string& PreparersCompany() const { return preparersCompany_; }

    void SetData(std::string_view value);
    void SetDatabase(std::string_view value);
    void SetName(std::string_view value);
    void SetOrganization(std::string_view value);
    void SetPreparer(std::string_view value);
    void SetPreparersCompany(std::string_view value);
    void SetShowHints(bool value);
    void SetShowButtonHints(bool value);
    void SetShowToolbarHints(bool value);
    void SetSavePositions(bool value);
    void SetRestorePositions(bool value);
    void SetColorBackground(bool value);
    void SetRunTimes(int value);

    // Printer key.
    const std::string& SelectedPrinter() const { return selectedPrinter_; }
    double PaperWidth() const { return paperWidth_; }
    void SetSelectedPrinter(std::string_view value);

    // Program-wide calculator defaults. A setter given a value outside the
    // field's list raises std::invalid_argument and stores nothing.
    const GlobalDefaults& Globals() const { return globals_; }
    void SetAnnualRate(float value) { setGlobal(&GlobalDefaults::AnnualRate, value); }
    void SetPoints(float value) { setGlobal(&GlobalDefaults::Points, value); }
    void SetPaymentPeriod(int value) { setGlobal(&GlobalDefaults::PaymentPeriod, value); }
    void SetCompoundingPeriod(int value) { setGlobal(&GlobalDefaults::CompoundingPeriod, value); }
    void SetPaymentMethod(int value) { setGlobal(&GlobalDefaults::PaymentMethod, value); }
    void SetAmortizingMethod(int value) { setGlobal(&GlobalDefaults::AmortizingMethod, value); }
    void SetRateBasis(int value) { setGlobal(&GlobalDefaults::RateBasis, value); }
    void SetDaysPerYear(int value) { setGlobal(&GlobalDefaults::DaysPerYear, value); }
    void SetAmountOfLoan(double value) { setGlobal(&GlobalDefaults::AmountOfLoan, value); }
    void SetPurchasePrice(double value) { setGlobal(&GlobalDefaults::PurchasePrice, value); }
    void SetPointsAre(int value) { setGlobal(&GlobalDefaults::PointsAre, value); }
    void SetInterestAndPointsAre(int value) {
        setGlobal(&GlobalDefaults::InterestAndPointsAre, value);
    }
    void SetTaxEffect(int value) { setGlobal(&GlobalDefaults::TaxEffect, value); }
    void SetMarginalTaxRate(float value) { setGlobal(&GlobalDefaults::MarginalTaxRate, value); }
    void SetInflationRate(float value) { setGlobal(&GlobalDefaults::InflationRate, value); }
    void SetDiscountRate(float value) { setGlobal(&GlobalDefaults::DiscountRate, value); }
    void SetFirstInterestRate(float value) { setGlobal(&GlobalDefaults::FirstInterestRate, value); }
    void SetSecondInterestRate(float value) {
        setGlobal(&GlobalDefaults::SecondInterestRate, value);
    }
    void SetLoanAccelerationMethod(int value) {
        setGlobal(&GlobalDefaults::LoanAccelerationMethod, value);
    }
    void SetAccelerationPercentage(std::int16_t value) {
        setGlobal(&GlobalDefaults::AccelerationPercentage, value);
    }
    void SetOddDaysInterestCalculation(int value) {
        setGlobal(&GlobalDefaults::OddDaysInterestCalculation, value);
    }
    void SetOddDaysInterestPaidWhen(int value) {
        setGlobal(&GlobalDefaults::OddDaysInterestPaidWhen, value);
    }
    void SetShortPeriodInterestCalculation(int value) {
        setGlobal(&GlobalDefaults::ShortPeriodInterestCalculation, value);
    }
    void SetShortPeriodInterestPaidHow(int value) {
        setGlobal(&GlobalDefaults::ShortPeriodInterestPaidHow, value);
    }
    void SetUseForStartingDate(int value) { setGlobal(&GlobalDefaults::UseForStartingDate, value); }
    void SetTwiceMonthlyPaymentDays(int value) {
        setGlobal(&GlobalDefaults::TwiceMonthlyPaymentDays, value);
    }
    void SetApplyUSRule(int value) { setGlobal(&GlobalDefaults::ApplyUSRule, value); }
    void SetBusinessUse(std::int16_t value) { setGlobal(&GlobalDefaults::BusinessUse, value); }
    void SetPriceIsPerUnits(int value) { setGlobal(&GlobalDefaults::PriceIsPerUnits, value); }
    void SetDepreciationMethod(int value) { setGlobal(&GlobalDefaults::DepreciationMethod, value); }
    void SetIRSConvention(int value) { setGlobal(&GlobalDefaults::IRSConvention, value); }
    void SetFixedIncome(int value) { setGlobal(&GlobalDefaults::FixedIncome, value); }

    // Account defaults, and their fixed-length copies made at start-up
    // (FirstName to Extn; empty for the others).
    const std::string& AccountDefault(AccountField field) const {
        return accounts_[static_cast<std::size_t>(field)];
    }
    const std::string& AccountCopy(AccountField field) const;
    void SetAccountFirstName(std::string_view v) { setAccount(AccountField::FirstName, v); }
    void SetAccountInitial(std::string_view v) { setAccount(AccountField::Initial, v); }
    void SetAccountLastName(std::string_view v) { setAccount(AccountField::LastName, v); }
    void SetAccountBusiness(std::string_view v) { setAccount(AccountField::Business, v); }
    void SetAccountAddress1(std::string_view v) { setAccount(AccountField::Address1, v); }
    void SetAccountAddress2(std::string_view v) { setAccount(AccountField::Address2, v); }
    void SetAccountCity(std::string_view v) { setAccount(AccountField::City, v); }
    void SetAccountState(std::string_view v) { setAccount(AccountField::State, v); }
    void SetAccountZip(std::string_view v) { setAccount(AccountField::Zip, v); }
    void SetAccountCountry(std::string_view v) { setAccount(AccountField::Country, v); }
    void SetAccountPhone1(std::string_view v) { setAccount(AccountField::Phone1, v); }
    void SetAccountPhone2(std::string_view v) { setAccount(AccountField::Phone2, v); }
    void SetAccountExtn(std::string_view v) { setAccount(AccountField::Extn, v); }
    void SetLoanBlockNo(std::string_view v) { setAccount(AccountField::LoanBlockNo, v); }
    void SetLoanCity(std::string_view v) { setAccount(AccountField::LoanCity, v); }
    void SetLoanCollateral(std::string_view v) { setAccount(AccountField::LoanCollateral, v); }
    void SetLoanCountry(std::string_view v) { setAccount(AccountField::LoanCountry, v); }
    void SetLoanLotNo(std::string_view v) { setAccount(AccountField::LoanLotNo, v); }
    void SetLoanOtherCollateral(std::string_view v) {
        setAccount(AccountField::LoanOtherCollateral, v);
    }
    void SetLoanPropAddress(std::string_view v) { setAccount(AccountField::LoanPropAddress, v); }
    void SetLoanState(std::string_view v) { setAccount(AccountField::LoanState, v); }
    void SetLoanZIP(std::string_view v) { setAccount(AccountField::LoanZIP, v); }

private:
    void firstRun();
    void readPreferences();
    void readGlobals();
    void readAccounts();
    void makeAccountCopies();

    void setString(std::string& field, std::string_view name, std::string_view value);
    void setBoolean(bool& field, std::string_view name, bool value);
    template <class T> void setGlobal(T GlobalDefaults::*field, T value);
    void setAccount(AccountField field, std::string_view value);
    // The folder rule of the first run: base + "Data" if it exists, else base.
    std::string firstRunFolder() const;

    RegisteredUser user_;
    std::string version_;
    int runTimes_ = 0;
    int startRunTimes_ = 0;
    std::string data_, database_, name_, organization_;
    bool showHints_ = true, showButtonHints_ = true, showToolbarHints_ = true;
    bool savePositions_ = true, restorePositions_ = true, colorBackground_ = true;
    std::string preparer_, preparersCompany_;
    std::string selectedPrinter_ = "Default Printer";
    double paperWidth_ = 8.5;
    GlobalDefaults globals_;
    std::array<std::string, AccountFieldCount> accounts_;
    std::array<std::string, AccountCopyCount> accountCopies_;
};

// Program end for `store`: Shutdown, with a store that cannot be written
// (a read-only folder, a full disk) reported through `report` instead of
// ending the program with an error. False when it was reported.
bool ShutdownReporting(TStRegIniEx& store, const std::function<void(const std::string&)>& report);

} // namespace quorvant
