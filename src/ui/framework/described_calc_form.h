#pragma once

#include "ui/framework/calc_form.h"
#include "ui/framework/field_binding.h"

#include <memory>

namespace quorvant {

// A calculator window made from its buffer's description: the Calculator
// page's fields and the Options page's defaults, in the description's order.
// The window's name, its note and its behaviour on edits come from the
// description too.
template <class B> class TDescribedCalcForm : public TCalcForm {
public:
    explicit TDescribedCalcForm(TSession& session, QWidget* parent = nullptr)
        : TCalcForm(std::make_unique<B>(&session), B::KindCaption, B::HelpTopic, parent) {
        B& b = typedBuffer();
        for (const auto& def : B::Fields().fields)
            addField(bindField(def, b.Record, buffer().Session().Format(), this));
        for (const auto& def : B::Fields().defaults)
            addDefaultField(bindField(def, b.DefaultsRecord, buffer().Session().Format(), this));
        setObjectName(B::Fields().windowName);
        if (B::Fields().note)
            addNote(B::Fields().note);
        if constexpr (requires { b.DatePicture; })
            // the clipboard and the report write dates as the date fields show them
            b.DatePicture = session.Masks().DateMask(true);
        finishCreate();
        if (B::Fields().unmarkOnEdit)
            unmarkOnEdit();
    }

    B& typedBuffer() const { return static_cast<B&>(buffer()); }
};

} // namespace quorvant
