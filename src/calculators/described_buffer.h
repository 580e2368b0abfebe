#pragma once

#include "calculators/calc_buffer.h"
#include "calculators/field_description.h"
#include "calculators/field_values.h"
#include "calculators/printer_font.h"
#include "calculators/record_buffer.h"
#include "calculators/record_persistence.h"
#include "core/foundation/dates.h"
#include "core/foundation/text_forms.h"
#include "core/foundation/text_helpers.h"
#include "reports/label_value_frame.h"
#include "storage/settings_store.h"

#include <any>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace quorvant {

// What every calculator buffer does the same way, over its description:
// Reset, the Options page's defaults, input copying, the last calculation
// and the defaults in the settings, the clipboard text and the printed
// report. A buffer adds its Calculate and what is truly its own.
template <class R, class D> class TDescribedBuffer : public TRecordBuffer<R, D> {
public:
    using Record_t = R;
    using Defaults_t = D;
    using Description = TCalcDescription<R, D>;
    using TRecordBuffer<R, D>::Record;
    using TRecordBuffer<R, D>::DefaultsRecord;

    // The record and the Options page's record start as Reset leaves them.
    TDescribedBuffer(const Description& description, TSession* session)
        : TRecordBuffer<R, D>(session), description_(description) {
        TDescribedBuffer::ResetRecord();
        TDescribedBuffer::ResetDefaultsRecord();
    }
    TDescribedBuffer(const TDescribedBuffer& other)
        : TRecordBuffer<R, D>(other), description_(other.description_) {}
    TDescribedBuffer& operator=(const TDescribedBuffer& other) {
        TRecordBuffer<R, D>::operator=(other);
        return *this;
    }

    const Description& Describe() const { return description_; }

    void ResetRecord() override { resetRecord(Record, description_.fields); }
    void ResetDefaultsRecord() override {
        resetRecord(DefaultsRecord, description_.defaults);
        DefaultsRecord.Start.reset();
    }

    // Each default of the Options page goes to the field of the same option.
    void LoadLocalDefaults() override {
        for (const auto& d : description_.defaults)
            if (const TFieldDef<R>* f = fieldOfOption(d.option))
                copyValue(DefaultsRecord, d.value, Record, f->value);
    }
    void LoadGlobalDefaults() override {
        const GlobalDefaults& g = this->Session().Settings().Globals();
        for (const auto& d : description_.defaults) {
            const TFieldDef<R>* f = fieldOfOption(d.option);
            if (!f || d.global == GlobalValue::None)
                continue;
            if (const float* rate = globalRate(g, d.global))
                Record.*std::get<float R::*>(f->value) = *rate;
            else if (const int index = globalIndex(g, d.global);
                     listCaptions<R>(f->value).size() > static_cast<std::size_t>(index))
                setListIndex<R>(f->value, Record, index);
        }
    }

    // Every value of the record, inputs and results (captions and item lists stay).
    static void CopyInputs(const R& source, R& target, const Description& description) {
        for (const auto& f : description.fields) {
            if (!f.copied)
                continue;
            copyValue(source, f.value, target, f.value);
            if (f.dayName)
                target.*f.dayName = source.*f.dayName;
        }
    }

    void ReadLastCalculation() override {
        TStRegIniEx& store = this->Session().Settings();
        store.SetCurrentKey(KindKey(description_.kindCaption));
        for (const auto& f : description_.fields)
            if (f.persisted)
                readValue(store, f.caption(Record), Record, f);
    }
    void WriteLastCalculation() const override {
        TStRegIniEx& store = this->Session().Settings();
        store.SetCurrentKey(KindKey(description_.kindCaption));
        for (const auto& f : description_.fields)
            if (f.persisted)
                writeValue(store, f.caption(const_cast<R&>(Record)), Record, f);
        store.Flush();
    }
    void ReadDefaults() override {
        TStRegIniEx& store = this->Session().Settings();
        store.SetCurrentKey(KindKey(description_.kindCaption));
        for (const auto& f : description_.defaults)
            readValue(store, "Default" + f.caption(DefaultsRecord), DefaultsRecord, f);
        readStartChoice(store, DefaultsRecord.Start);
    }
    void WriteDefaults() const override {
        TStRegIniEx& store = this->Session().Settings();
        store.SetCurrentKey(KindKey(description_.kindCaption));
        for (const auto& f : description_.defaults)
            writeValue(store, "Default" + f.caption(const_cast<D&>(DefaultsRecord)), DefaultsRecord,
                       f);
        writeStartChoice(store, DefaultsRecord.Start);
        store.Flush();
    }

    // The text Copy puts on the clipboard: the title, then a line per field.
    std::string ClipboardText() const override {
        std::string text = this->title_ + "\r\n\r\n";
        for (const TFieldDef<R>* field : textFields()) {
            const TFieldDef<R>& f = *field;
            if (f.kind == FieldKind::Date) {
                const std::string label = ShownCaption(f.caption(const_cast<R&>(Record)));
                const Date date = Record.*std::get<std::int32_t R::*>(f.value);
                text += padRight(label, f.clipboard.labelWidth >= 0 ? f.clipboard.labelWidth : 24) +
                        " " + padLeft(f.dayName ? Record.*f.dayName : std::string(), 15) + " " +
                        padLeft(DateText(date), 10) + "\r\n";
                continue;
            }
            text += FieldLabel(f, false) + " " + FieldValue(f, false) + "\r\n";
        }
        return text;
    }

    // The printed report: the title, then the label and value of each field.
    void PrintReport(TReportCanvas& canvas) const override {
        const TReportFont font = reportFont(this->Session());
        beginLabelValueReport(canvas, this->title_, font.name, font.size, ReportCentreLine());
        for (const TFieldDef<R>* field : textFields()) {
            const TFieldDef<R>& f = *field;
            if (f.kind == FieldKind::Date) {
                const std::string label = ShownCaption(f.caption(const_cast<R&>(Record)));
                // caption and weekday name in the label column, the date as the value
                const Date date = Record.*std::get<std::int32_t R::*>(f.value);
                printLabelValue(canvas,
                                padRight(label, 25) + " " +
                                    padLeft(f.dayName ? Record.*f.dayName : std::string(), 10),
                                padLeft(DateText(date), 10));
                continue;
            }
            printLabelValue(canvas, FieldLabel(f, true), FieldValue(f, true));
        }
    }

    void CopyInputsFrom(const R& latest) override { CopyInputs(latest, Record, description_); }

    // A field's line of the clipboard text (report: of the printed report):
    // its caption padded to the label column, and its value.
    std::string FieldLabel(const TFieldDef<R>& f, bool report) const {
        const TValueForm& form = report ? f.report : f.clipboard;
        const int width = form.labelWidth >= 0 ? form.labelWidth
                          : report             ? description_.reportLabelWidth
                                               : description_.clipboardLabelWidth;
        return padRight(ShownCaption(f.caption(const_cast<R&>(Record))), width);
    }
    std::string FieldValue(const TFieldDef<R>& f, bool report) const {
        return valueText(f, report ? f.report : f.clipboard, report);
    }
    // A caption as the texts show it: without its accelerator, and "&&" as "&".
    static std::string ShownCaption(const std::string& caption) {
        const std::string shown = StripChar('&', caption);
        return shown.find("&&") == std::string::npos ? shown : StripChar('&', shown);
    }

    // A date as the calculator's texts show it.
    virtual std::string DateText(Date) const { return std::string(); }
    // Where the report's label and value columns meet, in inches.
    virtual double ReportCentreLine() const { return ReportCentre; }

    // The field whose option is `option`; nullptr when there is none.
    const TFieldDef<R>* fieldOfOption(const char* option) const {
        if (!option)
            return nullptr;
        for (const auto& f : description_.fields)
            if (f.option && std::strcmp(f.option, option) == 0)
                return &f;
        return nullptr;
    }

private:
    // The fields in the order of the texts.
    std::vector<const TFieldDef<R>*> textFields() const {
        const auto& fields = description_.fields;
        std::vector<const TFieldDef<R>*> ordered;
        if (description_.textOrder.empty())
            for (const auto& f : fields)
                ordered.push_back(&f);
        for (const int i : description_.textOrder)
            ordered.push_back(&fields[static_cast<std::size_t>(i)]);
        return ordered;
    }

    // The rate a default takes from Global Options; nullptr for a list.
    static const float* globalRate(const GlobalDefaults& g, GlobalValue value) {
        switch (value) {
        case GlobalValue::AnnualRate:
            return &g.AnnualRate;
        case GlobalValue::Points:
            return &g.Points;
        case GlobalValue::DiscountRate:
            return &g.DiscountRate;
        default:
            return nullptr;
        }
    }

    static int globalIndex(const GlobalDefaults& g, GlobalValue value) {
        switch (value) {
        case GlobalValue::InterestAndPointsAre:
            return g.InterestAndPointsAre;
        case GlobalValue::PaymentPeriod:
            return g.PaymentPeriod;
        case GlobalValue::Compounding:
            return g.CompoundingPeriod;
        case GlobalValue::PaymentMethod:
            return g.PaymentMethod;
        case GlobalValue::AmortMethod:
            return g.AmortizingMethod;
        default:
            return 0;
        }
    }

    std::string valueText(const TFieldDef<R>& f, const TValueForm& form, bool report) const {
        return std::visit(
            [&](auto member) -> std::string {
                const auto& v = Record.*member;
                using T = std::remove_cvref_t<decltype(v)>;
                const int width = form.width >= 0 ? form.width : 16;
                if constexpr (codes::Coded<T>) {
                    const std::string text = codes::text(v);
                    return form.width >= 0 || !report ? padLeft(text, width) : text;
                } else if constexpr (std::is_same_v<T, double>) {
                    return this->Session().Format().money(v, form.decimals >= 0 ? form.decimals : 2,
                                                          width);
                } else if constexpr (std::is_same_v<T, float>) {
                    return this->Session().Format().number(v,
                                                           form.decimals >= 0 ? form.decimals
                                                           : report           ? 4
                                                                              : 2,
                                                           width);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    return padLeft(v, width);
                } else {
                    return formatInteger(v, width);
                }
            },
            f.value);
    }

    const Description& description_;
};

} // namespace quorvant
