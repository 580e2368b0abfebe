#pragma once

#include "calculators/field_description.h"
#include "core/foundation/captions.h"

#include <cstdint>
#include <string>

namespace quorvant {

// The lists the calculators share, each described once: the same label,
// control, help topic, items, default, option and JSON member wherever they
// appear. A calculator gives its record's member, caption and JSON place.

template <class R>
constexpr TFieldDef<R> paymentPeriodField(PaymentFrequency R::*member, std::string& (*caption)(R&),
                                          int jsonRank) {
    return {.labelName = "lPYR",
            .controlName = "cbxPYR",
            .kind = FieldKind::List,
            .helpTopic = 127,
            .caption = caption,
            .value = member,
            .listDefault = 5,
            .option = "payment-period",
            .json = "payment_period",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> compoundingField(Compounding R::*member, std::string& (*caption)(R&),
                                        int jsonRank) {
    return {.labelName = "lCmpPYR",
            .controlName = "cbxCmpPYR",
            .kind = FieldKind::List,
            .helpTopic = 13,
            .caption = caption,
            .value = member,
            .listDefault = 6,
            .option = "compounding",
            .json = "compounding",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> timingField(PaymentTiming R::*member, std::string& (*caption)(R&),
                                   int jsonRank) {
    return {.labelName = "lPmtMthd",
            .controlName = "cbxPmtMthd",
            .kind = FieldKind::List,
            .helpTopic = 17,
            .caption = caption,
            .value = member,
            .option = "timing",
            .json = "timing",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> amortMethodField(AmortizingMethod R::*member, std::string& (*caption)(R&),
                                        int jsonRank) {
    return {.labelName = "lAmortMthd",
            .controlName = "cbxAmortMthd",
            .kind = FieldKind::List,
            .helpTopic = 12,
            .caption = caption,
            .value = member,
            .option = "method",
            .json = "method",
            .jsonRank = jsonRank};
}

// The inputs most calculators share.
template <class R>
constexpr TFieldDef<R> amountField(double R::*member, std::string& (*caption)(R&), int jsonRank) {
    return {.labelName = "lPV",
            .controlName = "oedPV",
            .kind = FieldKind::Money,
            .helpTopic = 6,
            .caption = caption,
            .value = member,
            .option = "amount",
            .json = "amount",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> periodsField(std::int16_t R::*member, std::string& (*caption)(R&),
                                    int jsonRank) {
    return {.labelName = "lNumPmts",
            .controlName = "oedNumPmts",
            .kind = FieldKind::Count,
            .helpTopic = 97,
            .caption = caption,
            .value = member,
            .option = "periods",
            .json = "periods",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> rateField(float R::*member, std::string& (*caption)(R&), int helpTopic,
                                 int jsonRank) {
    return {.labelName = "lRate",
            .controlName = "oedRate",
            .kind = FieldKind::Rate,
            .helpTopic = helpTopic,
            .caption = caption,
            .value = member,
            .option = "rate",
            .json = "rate",
            .jsonRank = jsonRank};
}

template <class R>
constexpr TFieldDef<R> paymentField(double R::*member, std::string& (*caption)(R&), int helpTopic,
                                    int jsonRank) {
    return {.labelName = "lPmt",
            .controlName = "oedPmt",
            .kind = FieldKind::Money,
            .helpTopic = helpTopic,
            .caption = caption,
            .value = member,
            .option = "payment",
            .json = "payment",
            .jsonRank = jsonRank};
}

// The names of an input of one calculator's own: its label and control in
// the window, its long option and its JSON member.
struct TFieldNames {
    const char* label;
    const char* control;
    const char* option = nullptr;
    const char* json = nullptr;
};

// An input of one calculator's own.
template <class R, class M>
constexpr TFieldDef<R> inputField(TFieldNames names, FieldKind kind, int helpTopic,
                                  std::string& (*caption)(R&), M R::*member, int jsonRank) {
    return {.labelName = names.label,
            .controlName = names.control,
            .kind = kind,
            .helpTopic = helpTopic,
            .caption = caption,
            .value = member,
            .option = names.option,
            .json = names.json,
            .jsonRank = jsonRank};
}

// A result: shown, never typed, not kept with the last calculation.
template <class R, class M>
constexpr TFieldDef<R> resultField(const char* labelName, const char* controlName, M R::*member,
                                   std::string& (*caption)(R&), const char* json, int jsonRank) {
    return {.labelName = labelName,
            .controlName = controlName,
            .kind = FieldKind::Result,
            .helpTopic = 0,
            .caption = caption,
            .value = member,
            .persisted = false,
            .json = json,
            .jsonRank = jsonRank};
}

// A field a calculation may solve for: marked with an asterisk when it does.
template <class R>
constexpr TFieldDef<R> solvedAs(TFieldDef<R> field, const char* asteriskName, int unknown) {
    field.asteriskName = asteriskName;
    field.solvedAs = unknown;
    return field;
}

// A field with a picture mask of its own, kept whatever the locale.
template <class R> constexpr TFieldDef<R> masked(TFieldDef<R> field, const char* mask) {
    field.mask = mask;
    return field;
}

// A list whose Reset selects `value`.
template <class R, codes::Coded E> constexpr TFieldDef<R> listDefault(TFieldDef<R> field, E value) {
    field.listDefault = codes::listIndex(value);
    return field;
}

// A field of the term: the days, or a date with its weekday name.
template <class R>
constexpr TFieldDef<R> linked(TFieldDef<R> field, TermLink link, std::string R::*dayName = nullptr,
                              const char* dayControlName = nullptr) {
    field.link = link;
    field.dayName = dayName;
    field.dayControlName = dayControlName;
    return field;
}

// A field with widths of its own in the clipboard text and the report.
template <class R>
constexpr TFieldDef<R> withForms(TFieldDef<R> field, TValueForm clipboard, TValueForm report = {}) {
    field.clipboard = clipboard;
    field.report = report;
    return field;
}

// A value kept with the last calculation but not copied to a new window.
template <class R> constexpr TFieldDef<R> notCopied(TFieldDef<R> field) {
    field.copied = false;
    return field;
}

// A number written with decimals of its own in the clipboard text or the report.
template <class R> constexpr TFieldDef<R> withClipboard(TFieldDef<R> field, int decimals) {
    field.clipboard.decimals = decimals;
    return field;
}
template <class R> constexpr TFieldDef<R> withReport(TFieldDef<R> field, int decimals) {
    field.report.decimals = decimals;
    return field;
}

// The Options page's defaults: each names the field it defaults by its option.
template <class D>
constexpr TFieldDef<D> defaultOf(const TFieldDef<D>& field, const char* labelName,
                                 const char* controlName, GlobalValue global) {
    TFieldDef<D> d = field;
    d.labelName = labelName;
    d.controlName = controlName;
    d.global = global;
    d.json = nullptr;
    return d;
}

} // namespace quorvant
