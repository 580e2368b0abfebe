#include "storage/settings_store.h"

#include <QDir>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace quorvant {

namespace {

// The first `count` characters of UTF-8 text.
std::string cutToCharacters(const std::string& text, int count) {
    std::size_t i = 0;
    for (int n = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80 && n++ == count)
            break;
    }
    return text.substr(0, i);
}

template <class T> const GlobalDefaultValue& describe(T GlobalDefaults::*field) {
    for (const GlobalDefaultValue& value : GlobalDefaultValues()) {
        const auto* member = std::get_if<T GlobalDefaults::*>(&value.field);
        if (member && *member == field)
            return value;
    }
    throw std::logic_error("unknown program-wide default");
}

} // namespace

std::string KindKey(std::string_view kindCaption) {
    return std::string(ProductKey) + "\\" + std::string(kindCaption);
}

std::string WindowKey(std::string_view kindCaption, int windowNumber) {
    return KindKey(kindCaption) + " " + std::to_string(windowNumber);
}

TStRegIniEx::TStRegIniEx(const SettingsLocation& location, RegisteredUser user)
    : RegistryStore(location), user_(std::move(user)) {
    SetCurrentKey(ProductKey);
    version_ = ReadString("Version", "-1");
    if (version_ == "-1") {
        version_ = SettingsVersion; // an absent version is not written
    } else if (version_ != SettingsVersion) {
        // Settings of another edition: discard the whole product key.
        SetCurrentKey(CompanyKey);
        DeleteKey(ProductSubKey);
        SetCurrentKey(ProductKey);
        WriteString("Version", SettingsVersion);
        version_ = SettingsVersion;
    }
    runTimes_ = ReadInteger("Run times", 0);
    if (runTimes_ < 0)
        runTimes_ = 0;
    startRunTimes_ = runTimes_;
    if (runTimes_ == 0)
        firstRun();
    readPreferences();
    readGlobals();
    SetCurrentKey(PrinterKey);
    selectedPrinter_ = ReadString("Selected Printer", "Default Printer");
    paperWidth_ = ReadFloat("Paper Width", 8.5);
    if (!(paperWidth_ > 0))
        paperWidth_ = 8.5;
    SetCurrentKey(ProductKey);
    readAccounts();
    SetCurrentKey(ProductKey);
    makeAccountCopies();
}

std::string TStRegIniEx::firstRunFolder() const {
    const QString base = Location().dataFolder;
    const QString data = base + QStringLiteral("Data");
    return (QDir(data).exists() ? data : base).toStdString();
}

void TStRegIniEx::firstRun() {
    SetCurrentKey(ProductKey);
    data_ = ReadString("Data", "");
    if (data_.empty())
        SetData(firstRunFolder());
    SetCurrentKey(ProductKey);
    database_ = ReadString("Database", "");
    if (database_.empty())
        SetDatabase(firstRunFolder());
    SetCurrentKey(ProductKey);
    name_ = ReadString("Name", "");
    if (name_.empty())
        SetName(user_.owner);
    SetCurrentKey(ProductKey);
    organization_ = ReadString("Organization", "");
    if (organization_.empty())
        SetOrganization(user_.organization);
    SetCurrentKey(ProductKey);
    preparer_ = ReadString("Preparer", "");
    if (preparer_.empty())
        SetPreparer(name_);
    SetCurrentKey(ProductKey);
    preparersCompany_ = ReadString("Preparer's Company", "");
    if (preparersCompany_.empty())
        SetPreparersCompany(organization_);
}

void TStRegIniEx::readPreferences() {
    SetCurrentKey(ProductKey);
    const std::string base = Location().dataFolder.toStdString();
    data_ = ReadString("Data", base);
    database_ = ReadString("Database", base + "Data");
    name_ = ReadString("Name", "");
    organization_ = ReadString("Organization", "");
    showHints_ = ReadBoolean("Show hints", true);
    showButtonHints_ = ReadBoolean("Show button hints", true);
    showToolbarHints_ = ReadBoolean("Show Toolbar hints", true);
    savePositions_ = ReadBoolean("Save positions", true);
    restorePositions_ = ReadBoolean("Restore positions", true);
    colorBackground_ = ReadBoolean("Color background", true);
    preparer_ = ReadString("Preparer", "");
    preparersCompany_ = ReadString("Preparer's Company", "");
}

void TStRegIniEx::readGlobals() {
    SetCurrentKey(ProductKey);
    for (const GlobalDefaultValue& value : GlobalDefaultValues()) {
        std::visit(
            [&](auto member) {
                auto& field = globals_.*member;
                using T = std::remove_reference_t<decltype(field)>;
                const bool ranged = value.high > value.low;
                auto inRange = [&](double read) {
                    return !ranged || (read >= value.low && read < value.high + 1);
                };
                if constexpr (std::is_same_v<T, double>) {
                    const double read = ReadFloat(value.name, field);
                    if (std::isfinite(read) && inRange(read))
                        field = read;
                } else if constexpr (std::is_same_v<T, float>) {
                    const double read = ReadFloat(value.name, field);
                    if (read >= -FLT_MAX && read <= FLT_MAX && inRange(read))
                        field = static_cast<float>(read);
                } else {
                    // list indexes, codes and 16-bit fields fall back to the
                    // default when out of range
                    const int read = ReadInteger(value.name, field);
                    if (read >= value.low && read <= value.high)
                        field = static_cast<T>(read);
                }
            },
            value.field);
    }
}

void TStRegIniEx::readAccounts() {
    for (int i = 0; i < AccountFieldCount; ++i) {
        auto& field = accounts_[static_cast<std::size_t>(i)];
        field = ReadString(AccountDefaultName(static_cast<AccountField>(i)), field);
    }
}

void TStRegIniEx::makeAccountCopies() {
    for (int i = 0; i < AccountCopyCount; ++i) {
        const auto field = static_cast<AccountField>(i);
        accountCopies_[static_cast<std::size_t>(i)] =
            cutToCharacters(AccountDefault(field), AccountCopyLength(field));
    }
}

const std::string& TStRegIniEx::AccountCopy(AccountField field) const {
    static const std::string none;
    const auto i = static_cast<std::size_t>(field);
    return i < accountCopies_.size() ? accountCopies_[i] : none;
}

void TStRegIniEx::Shutdown() {
    // a counter at its limit stays there rather than wrapping to negative
    SetRunTimes(startRunTimes_ < std::numeric_limits<int>::max() ? startRunTimes_ + 1
                                                                 : startRunTimes_);
    Flush();
}

void TStRegIniEx::EnsureCalculatorKeys(std::string_view kindCaption) {
    SetCurrentKey(ProductKey);
    const std::string kind(kindCaption);
    CreateKey(kind);
    CreateKey(kind + " 1");
    CreateKey(kind + " 2");
}

void TStRegIniEx::setString(std::string& field, std::string_view name, std::string_view value) {
    if (field == value)
        return;
    field = value;
    SetCurrentKey(ProductKey);
    WriteString(name, value);
}

void TStRegIniEx::setBoolean(bool& field, std::string_view name, bool value) {
    if (field == value)
        return;
    field = value;
    SetCurrentKey(ProductKey);
    WriteBoolean(name, value);
}

void TStRegIniEx::SetData(std::string_view value) {
    setString(data_, "Data", value);
}
void TStRegIniEx::SetDatabase(std::string_view value) {
    setString(database_, "Database", value);
}
void TStRegIniEx::SetName(std::string_view value) {
    setString(name_, "Name", value);
}
void TStRegIniEx::SetOrganization(std::string_view value) {
    setString(organization_, "Organization", value);
}
void TStRegIniEx::SetPreparer(std::string_view value) {
    setString(preparer_, "Preparer", value);
}
void TStRegIniEx::SetPreparersCompany(std::string_view value) {
    setString(preparersCompany_, "Preparer's Company", value);
}
void TStRegIniEx::SetShowHints(bool value) {
    setBoolean(showHints_, "Show hints", value);
}
void TStRegIniEx::SetShowButtonHints(bool value) {
    setBoolean(showButtonHints_, "Show button hints", value);
}
void TStRegIniEx::SetShowToolbarHints(bool value) {
    setBoolean(showToolbarHints_, "Show Toolbar hints", value);
}
void TStRegIniEx::SetSavePositions(bool value) {
    setBoolean(savePositions_, "Save positions", value);
}
void TStRegIniEx::SetRestorePositions(bool value) {
    setBoolean(restorePositions_, "Restore positions", value);
}
void TStRegIniEx::SetColorBackground(bool value) {
    setBoolean(colorBackground_, "Color background", value);
}

void TStRegIniEx::SetRunTimes(int value) {
    if (runTimes_ == value)
        return;
    runTimes_ = value;
    SetCurrentKey(ProductKey);
    WriteInteger("Run times", value);
}

void TStRegIniEx::SetSelectedPrinter(std::string_view value) {
    if (selectedPrinter_ == value)
        return;
    selectedPrinter_ = value;
    SetCurrentKey(PrinterKey);
    WriteString("Selected Printer", value);
}

template <class T> void TStRegIniEx::setGlobal(T GlobalDefaults::*field, T value) {
    const GlobalDefaultValue& description = describe(field);
    if constexpr (std::is_integral_v<T>) {
        if (value < description.low || value > description.high)
            throw std::invalid_argument("Value out of range for \"" +
                                        std::string(description.name) + "\".");
    }
    if (globals_.*field == value)
        return;
    globals_.*field = value;
    SetCurrentKey(ProductKey);
    if constexpr (std::is_integral_v<T>)
        WriteInteger(description.name, value);
    else
        WriteFloat(description.name, value);
}

template void TStRegIniEx::setGlobal(int GlobalDefaults::*, int);
template void TStRegIniEx::setGlobal(std::int16_t GlobalDefaults::*, std::int16_t);
template void TStRegIniEx::setGlobal(float GlobalDefaults::*, float);
template void TStRegIniEx::setGlobal(double GlobalDefaults::*, double);

void TStRegIniEx::setAccount(AccountField field, std::string_view value) {
    setString(accounts_[static_cast<std::size_t>(field)], AccountDefaultName(field), value);
}

bool ShutdownReporting(TStRegIniEx& store, const std::function<void(const std::string&)>& report) {
    try {
        store.Shutdown();
        return true;
    } catch (const std::exception& e) {
        report(e.what());
        return false;
    }
}

} // namespace quorvant
