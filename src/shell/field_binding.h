#pragma once

#include "calculators/choice.h"
#include "foundation/errors.h"
#include "foundation/text_helpers.h"
#include "shell/numeric_edit.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <variant>

namespace quorvant {

// The kinds of field a calculator page holds.
enum class FieldKind { Money, Rate, Count, List, Result };

// One field of a calculator's field table: its label, control, kind, help
// topic, where its caption and value live in the record, and the unknown it
// is marked for when solved.
template <class R> struct TFieldDef {
    const char* labelName;
    const char* controlName;
    FieldKind kind;
    int helpTopic;
    std::string& (*caption)(R&);
    std::variant<double R::*, float R::*, std::int16_t R::*, TChoice R::*> value;
    const char* asteriskName = nullptr;
    int solvedAs = 0;
};

// A field as the window holds it: the widgets and the two transfers.
struct TFieldBinding {
    QLabel* label = nullptr;
    QWidget* control = nullptr;
    QLabel* asterisk = nullptr;
    int solvedAs = 0;
    FieldKind kind = FieldKind::Money;
    std::function<void()> toControl;
    std::function<void()> toRecord;
};

// Makes the widgets of one field and binds them to `record`.
template <class R> TFieldBinding bindField(const TFieldDef<R>& def, R& record, QWidget* parent) {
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
    };
    if (def.kind == FieldKind::List) {
        auto* combo = new QComboBox(parent);
        auto member = std::get<TChoice R::*>(def.value);
        b.control = combo;
        b.toControl = [=, &record] {
            setCaption();
            const TChoice& c = record.*member;
            combo->clear();
            for (const auto& item : c.items)
                combo->addItem(QString::fromStdString(item));
            combo->setMaxVisibleItems(static_cast<int>(c.items.size()));
            combo->setCurrentIndex(c.index);
        };
        b.toRecord = [=, &record] { (record.*member).index = combo->currentIndex(); };
    } else {
        const auto kind = def.kind == FieldKind::Rate    ? TNumericEdit::Kind::Rate
                          : def.kind == FieldKind::Count ? TNumericEdit::Kind::Count
                                                         : TNumericEdit::Kind::Money;
        auto* edit = new TNumericEdit(kind, parent);
        edit->setReadOnly(def.kind == FieldKind::Result);
        if (def.kind == FieldKind::Result) {
            // a result: shown on the window's own colour, reached by mouse only
            edit->setFocusPolicy(Qt::ClickFocus);
            QPalette pal = edit->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Window));
            edit->setPalette(pal);
        }
        b.control = edit;
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if constexpr (std::is_same_v<T, TChoice>) {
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
