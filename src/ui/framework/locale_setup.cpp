#include "ui/framework/locale_setup.h"

#include <QLocale>

namespace quorvant {

namespace {
bool isCLocale(const QLocale& locale) {
    return locale.language() == QLocale::C || locale.territory() == QLocale::AnyTerritory;
}

// The shape of a currency amount: "%s" for the digits, "\u00A4" for the symbol.
std::string currencyPattern(const QLocale& locale, double amount) {
    const QString symbol = locale.currencySymbol();
    QString text = locale.toCurrencyString(amount, symbol, 2);
    const QString digits = locale.toString(std::abs(amount), 'f', 2);
    text.replace(digits, "%s");
    if (!symbol.isEmpty())
        text.replace(symbol, QString(QChar(0x00A4)));
    return text.toStdString();
}
} // namespace

TNumberFormat numberFormatOf(const QLocale& locale) {
    if (isCLocale(locale))
        return TNumberFormat::us();
    TNumberFormat f;
    f.currencySymbol = locale.currencySymbol().toStdString();
    f.thousandSeparator = locale.groupSeparator().toStdString();
    f.decimalSeparator = locale.decimalPoint().toStdString();
    f.negativeNumber = locale.negativeSign().toStdString();
    f.positiveCurrency = currencyPattern(locale, 1234.5);
    f.negativeCurrency = currencyPattern(locale, -1234.5);
    if (f.positiveCurrency.find("%s") == std::string::npos)
        f.positiveCurrency = "\u00A4%s";
    if (f.negativeCurrency.find("%s") == std::string::npos)
        f.negativeCurrency = "-\u00A4%s";
    return f;
}

TMasks masksOf(const QLocale& locale) {
    if (isCLocale(locale))
        return TMasks(1, "MM/dd/yyyy");
    return TMasks(
        countryCodeForTerritory(QLocale::territoryToCode(locale.territory()).toStdString()),
        locale.dateFormat(QLocale::ShortFormat).toStdString());
}

TNumberFormat userNumberFormat() {
    return numberFormatOf(QLocale::system());
}

TMasks userMasks() {
    return masksOf(QLocale::system());
}

} // namespace quorvant
