#pragma once

#include "core/foundation/text_forms.h"

#include <QLineEdit>

namespace quorvant {

// A masked numeric entry field: money, rate or count. It shows its value in
// the form of its picture mask (currency symbol, separators, decimals),
// accepts only what the mask allows, and selects its whole contents when it
// is entered.
class TNumericEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Money, Rate, Count };

    // Shows and reads its value in `format`'s conventions.
    TNumericEdit(Kind kind, const TNumberFormat& format, QWidget* parent = nullptr);

    // A picture mask: '#', '9' or 'i' a digit, '.' the decimal point,
    // ',' a separator, 'c', 'C' or '$' the currency symbol.
    void setMask(const QString& mask);
    const QString& mask() const { return mask_; }
    Kind kind() const { return kind_; }
    const TNumberFormat& format() const { return format_; }
    int integerDigits() const { return integerDigits_; }
    int decimals() const { return decimals_; }

    // A signed field also takes a leading minus sign (a count of days).
    void setSigned(bool on) { signed_ = on; }
    bool isSigned() const { return signed_; }

    double value() const;
    void setValue(double value);
    // The text the mask shows for a value.
    QString formatted(double value) const;
    // The value of a text typed into the field (0 when it holds no digits).
    double parse(const QString& text) const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Kind kind_;
    TNumberFormat format_;
    QString mask_;
    int integerDigits_ = 9;
    int decimals_ = 2;
    bool currency_ = false;
    bool grouping_ = true;
    bool signed_ = false;
};

} // namespace quorvant
