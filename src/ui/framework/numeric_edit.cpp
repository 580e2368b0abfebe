#include "ui/framework/numeric_edit.h"

#include "core/foundation/text_forms.h"

#include <QTimer>
#include <QValidator>

#include <cmath>

namespace quorvant {

namespace {

// Accepts text whose digits fit the mask: so many before the decimal
// separator, so many after it.
class MaskValidator : public QValidator {
public:
    MaskValidator(const TNumericEdit& edit)
        : QValidator(const_cast<TNumericEdit*>(&edit)), edit_(edit) {}

    State validate(QString& input, int&) const override {
        const QString point = QString::fromStdString(edit_.format().decimalSeparator);
        const QString group = QString::fromStdString(edit_.format().thousandSeparator);
        const QString symbol = QString::fromStdString(edit_.format().currencySymbol);
        QString rest = input;
        rest.remove(symbol);
        if (!group.isEmpty() && group != point)
            rest.remove(group);
        rest.remove(' ');
        rest.remove(QChar(0x00A0));
        int before = 0, after = 0;
        bool seenPoint = false;
        const QString minus = QString::fromStdString(edit_.format().negativeNumber);
        if (edit_.isSigned() && !minus.isEmpty() && rest.startsWith(minus))
            rest.remove(0, minus.size());
        for (int i = 0; i < rest.size(); ++i) {
            const QChar c = rest[i];
            if (c.isDigit()) {
                (seenPoint ? after : before)++;
            } else if (rest.mid(i, point.size()) == point && !seenPoint && edit_.decimals() > 0) {
                seenPoint = true;
                i += static_cast<int>(point.size()) - 1;
            } else {
                return Invalid;
            }
        }
        if (before > edit_.integerDigits() || after > edit_.decimals())
            return Invalid;
        return Acceptable;
    }

private:
    const TNumericEdit& edit_;
};

} // namespace

TNumericEdit::TNumericEdit(Kind kind, const TNumberFormat& format, QWidget* parent)
    : QLineEdit(parent), kind_(kind), format_(format) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new MaskValidator(*this));
    switch (kind) {
    case Kind::Money:
        setMask("$###,###,###.##");
        break;
    case Kind::Rate:
        setMask("##.####");
        break;
    case Kind::Count:
        setMask("ii,iii");
        break;
    }
}

void TNumericEdit::setMask(const QString& mask) {
    mask_ = mask;
    const int point = static_cast<int>(mask.indexOf('.'));
    auto digits = [](const QString& part) {
        int n = 0;
        for (QChar c : part)
            if (c == '#' || c == '9' || c == 'i')
                ++n;
        return n;
    };
    integerDigits_ = digits(point < 0 ? mask : mask.left(point));
    decimals_ = point < 0 ? 0 : digits(mask.mid(point + 1));
    currency_ = mask.contains('$') || mask.contains('c') || mask.contains('C');
    grouping_ = mask.contains(',');
    setMaxLength(mask.size() + 8);
    setValue(value());
}

QString TNumericEdit::formatted(double v) const {
    std::string text;
    if (currency_)
        text = format_.money(v, decimals_);
    else if (grouping_)
        text = format_.number(v, decimals_);
    else
        text = format_.fixed(v, decimals_);
    return QString::fromStdString(text);
}

double TNumericEdit::parse(const QString& input) const {
    const QString point = QString::fromStdString(format_.decimalSeparator);
    QString digits;
    bool seenPoint = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit()) {
            digits += c;
        } else if (!seenPoint && input.mid(i, point.size()) == point) {
            digits += '.';
            seenPoint = true;
            i += static_cast<int>(point.size()) - 1;
        }
    }
    bool ok = false;
    const double v = digits.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0.0;
    const QString minus = QString::fromStdString(format_.negativeNumber);
    const bool negative = signed_ && !minus.isEmpty() && input.trimmed().startsWith(minus);
    return negative ? -v : v;
}

double TNumericEdit::value() const {
    return parse(text());
}

void TNumericEdit::setValue(double v) {
    setText(formatted(v));
}

void TNumericEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // entering a numeric field selects its whole contents
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TNumericEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!isReadOnly())
        setValue(value());
}

} // namespace quorvant
