#pragma once

#include "calculators/field_description.h"
#include "calculators/weekday_name.h"
#include "core/foundation/dates.h"
#include "core/foundation/errors.h"
#include "core/foundation/loan_codes.h"
#include "core/foundation/text_helpers.h"
#include "ui/framework/numeric_edit.h"
#include "ui/framework/palettes.h"

#include "ui/framework/date_edit.h"
#include <QComboBox>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>

namespace quorvant {

inline QDate qdateOf(Date date) {
    const DayMonthYear d = DateToDMY(date);
    return QDate(d.year, d.month, d.day);
}

inline Date dateOf(const QDate& date) {
    return date.isValid() ? DMYtoDate(date.day(), date.month(), date.year()) : BadDate;
}

// A date picture of the masks ("mm/dd/yyyy") as a Qt display format.
inline QString qtDateFormat(const std::string& picture) {
    QString f = QString::fromStdString(picture);
    f.replace("mm", "MM");
    return f;
}

// A caption as a screen reader says it: without the shortcut marker and the
// closing colon ("&Amount of Loan?:" reads "Amount of Loan?").
inline QString accessibleCaption(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i; // "&&" stands for one "&"
        text += caption[i];
    }
    text = text.trimmed();
    if (text.endsWith(':'))
        text.chop(1);
    return text.trimmed();
}

// What a field of this kind takes or shows, for a screen reader.
inline QString fieldDescription(FieldKind kind) {
    switch (kind) {
    case FieldKind::Money:
        return "An amount of money. F1 shows the help of the field.";
    case FieldKind::Rate:
        return "A rate in percent. F1 shows the help of the field.";
    case FieldKind::Count:
        return "A whole number. F1 shows the help of the field.";
    case FieldKind::Days:
        return "A number of days. F1 shows the help of the field.";
    case FieldKind::List:
        return "A choice from the list. F1 shows the help of the field.";
    case FieldKind::Date:
        return "A date. F1 shows the help of the field.";
    case FieldKind::Text:
        return "Text. F1 shows the help of the field.";
    case FieldKind::Result:
        break;
    }
    return "A result, read only: Calc works it out. F1 shows the help of the field.";
}

// A field as the window holds it: the widgets and the two transfers.
struct TFieldBinding {
    QLabel* label = nullptr;
    QWidget* control = nullptr;
    QLabel* asterisk = nullptr;
    QWidget* companion = nullptr; // beside the control: a date's weekday name
    TermLink link = TermLink::None;
    int solvedAs = 0;
    FieldKind kind = FieldKind::Money;
    std::function<void()> toControl;
    std::function<void()> toRecord;
};

// Makes the widgets of one field and binds them to `record`; numbers show
// in `format`'s conventions.
template <class R>
TFieldBinding bindField(const TFieldDef<R>& def, R& record, const TNumberFormat& format,
                        QWidget* parent) {
    TFieldBinding b;
    b.kind = def.kind;
    b.solvedAs = def.solvedAs;
    b.label = new QLabel(parent);
    b.label->setObjectName(def.labelName);
    if (def.asteriskName) {
        b.asterisk = new QLabel("*", parent);
        b.asterisk->setObjectName(def.asteriskName);
        b.asterisk->setVisible(false);
    }
    auto captionOf = def.caption;
    QLabel* label = b.label;
    auto setCaption = [label, captionOf, &record] {
        label->setText(QString::fromStdString(captionOf(record)));
        if (QWidget* control = label->buddy())
            control->setAccessibleName(accessibleCaption(label->text()));
    };
    b.link = def.link;
    if (def.kind == FieldKind::Date) {
        auto* edit = new TDateEdit(parent);
        edit->setDateRange(qdateOf(MinDate), qdateOf(MaxDate));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto member = std::get<std::int32_t R::*>(def.value);
        auto dayName = def.dayName;
        QLineEdit* day = nullptr;
        if (dayName) {
            // read-only, not a tab stop: clicking it goes to the date
            day = new QLineEdit(parent);
            day->setObjectName(def.dayControlName);
            day->setReadOnly(true);
            day->setFocusPolicy(Qt::NoFocus);
            day->setMaxLength(15);
            day->setPalette(resultPalette(day->palette()));
            b.companion = day;
            QObject::connect(edit, &QDateEdit::dateChanged, day, [day](const QDate& d) {
                day->setText(QString::fromStdString(weekdayName(dateOf(d))));
            });
        }
        b.control = edit;
        b.toControl = [=, &record] {
            setCaption();
            const Date d = record.*member;
            if (IsValidDate(d))
                edit->setDate(qdateOf(d));
            if (day)
                day->setText(QString::fromStdString(weekdayName(dateOf(edit->date()))));
        };
        b.toRecord = [=, &record] {
            record.*member = dateOf(edit->date());
            if (dayName)
                record.*dayName = weekdayName(record.*member);
        };
    } else if (def.kind == FieldKind::Text) {
        auto* edit = new QLineEdit(parent);
        if (def.maxLength > 0)
            edit->setMaxLength(def.maxLength);
        auto member = std::get<std::string R::*>(def.value);
        b.control = edit;
        b.toControl = [=, &record] {
            setCaption();
            edit->setText(QString::fromStdString(record.*member));
        };
        b.toRecord = [=, &record] { record.*member = edit->text().toStdString(); };
    } else if (def.kind == FieldKind::List) {
        auto* combo = new QComboBox(parent);
        const TFieldMember<R> member = def.value;
        const CaptionList items = listCaptions<R>(member);
        for (const auto item : items)
            combo->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
        combo->setMaxVisibleItems(static_cast<int>(items.size()));
        b.control = combo;
        b.toControl = [=, &record] {
            setCaption();
            combo->setCurrentIndex(listIndexOf<R>(member, record));
        };
        b.toRecord = [=, &record] {
            if (combo->currentIndex() >= 0)
                setListIndex<R>(member, record, combo->currentIndex());
        };
    } else {
        // a result shows its member as what it is: a count, a rate or money
        const bool countMember = std::holds_alternative<std::int16_t R::*>(def.value) ||
                                 std::holds_alternative<std::int32_t R::*>(def.value) ||
                                 std::holds_alternative<std::uint16_t R::*>(def.value);
        const bool rateMember = std::holds_alternative<float R::*>(def.value);
        const FieldKind shown = def.kind != FieldKind::Result ? def.kind
                                : countMember                 ? FieldKind::Count
                                : rateMember                  ? FieldKind::Rate
                                                              : FieldKind::Money;
        const auto kind = shown == FieldKind::Rate ? TNumericEdit::Kind::Rate
                          : shown == FieldKind::Count || shown == FieldKind::Days
                              ? TNumericEdit::Kind::Count
                              : TNumericEdit::Kind::Money;
        auto* edit = new TNumericEdit(kind, format, parent);
        edit->setSigned(def.kind == FieldKind::Days);
        if (def.mask) {
            edit->setMask(def.mask);
            edit->setProperty("keepMask", true);
        }
        edit->setReadOnly(def.kind == FieldKind::Result);
        if (def.kind == FieldKind::Result) {
            // a result: shown on the window's own colour, reached by mouse only
            edit->setFocusPolicy(Qt::ClickFocus);
            edit->setPalette(resultPalette(edit->palette()));
        }
        b.control = edit;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (codes::Coded<T> || std::is_same_v<T, std::string>) {
                } else {
                    b.toControl = [=, &record] {
                        setCaption();
                        edit->setValue(static_cast<double>(record.*member));
                    };
                    b.toRecord = [=, &record] {
                        const double v = edit->value();
                        if constexpr (std::is_same_v<T, std::int16_t>) {
                            if (v > std::numeric_limits<std::int16_t>::max())
                                throw EQuorvantError(0, StripChar('&', captionOf(record)) +
                                                            " can't be more than 32,767.");
                        } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                            if (v > std::numeric_limits<std::uint16_t>::max())
                                throw EQuorvantError(0, StripChar('&', captionOf(record)) +
                                                            " can't be more than 65,535.");
                        }
                        record.*member = static_cast<T>(v);
                    };
                }
            },
            def.value);
    }
    b.control->setObjectName(def.controlName);
    b.control->setProperty("helpTopic", def.helpTopic);
    b.label->setBuddy(b.control);
    b.control->setAccessibleName(accessibleCaption(QString::fromStdString(def.caption(record))));
    b.control->setAccessibleDescription(fieldDescription(def.kind));
    if (b.companion) {
        b.companion->setAccessibleName(b.control->accessibleName() + " (day of the week)");
        b.companion->setAccessibleDescription("The weekday of the date; read only.");
    }
    return b;
}

// A radio button bound to a boolean of the record.
inline TFieldBinding bindRadio(QRadioButton* radio, bool& state) {
    TFieldBinding b;
    b.control = radio;
    // in an exclusive group, checking one unchecks the others
    b.toControl = [radio, &state] {
        if (state)
            radio->setChecked(true);
    };
    b.toRecord = [radio, &state] { state = radio->isChecked(); };
    return b;
}

} // namespace quorvant
