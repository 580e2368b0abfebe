#pragma once

#include "ui/framework/calc_form.h"
#include "ui/framework/field_binding.h"

#include <memory>

namespace quorvant {

// A calculator window made from its buffer's description: the Calculator
// page's fields and the Options page's defaults, in the description's order.
// The window adds what is its own (notes, its object name) and calls
// finishCreate.
template <class B> class TDescribedCalcForm : public TCalcForm {
public:
    explicit TDescribedCalcForm(QWidget* parent)
        : TCalcForm(std::make_unique<B>(), B::KindCaption, B::HelpTopic, parent) {
        B& b = typedBuffer();
        for (const auto& def : B::Fields().fields)
            addField(bindField(def, b.Record, this));
        for (const auto& def : B::Fields().defaults)
            addDefaultField(bindField(def, b.DefaultsRecord, this));
    }

    B& typedBuffer() const { return static_cast<B&>(buffer()); }
};

} // namespace quorvant
