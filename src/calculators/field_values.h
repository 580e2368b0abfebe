#pragma once

#include "calculators/field_description.h"
#include "calculators/record_persistence.h"
#include "core/foundation/dates.h"
#include "storage/settings_store.h"

#include <span>
#include <string>
#include <type_traits>
#include <variant>

namespace quorvant {

// What a record's fields do the same way whatever the calculator, by their
// descriptions: Reset, copying, and reading and writing the settings.

template <class X> void resetCaptions(X& record) {
    for (std::size_t i = 0; i < record.captions.size(); ++i)
        record.captions[i] = X::DefaultCaptions[i];
}

template <class X> void resetValue(X& record, const TFieldDef<X>& f) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (codes::Coded<T>)
                record.*member = codes::fromListIndex<T>(f.listDefault);
            else if constexpr (std::is_same_v<T, std::string>)
                (record.*member).clear();
            else
                record.*member = 0;
        },
        f.value);
}

// Reset: the captions as published, each described field its default.
template <class X> void resetRecord(X& record, std::span<const TFieldDef<X>> fields) {
    resetCaptions(record);
    for (const auto& f : fields)
        resetValue(record, f);
}

template <class S, class T> void assignSame(const S& from, T& to) {
    if constexpr (std::is_same_v<S, T>)
        to = from;
}

template <class X, class Y>
void copyValue(const X& from, const TFieldMember<X>& source, Y& to, const TFieldMember<Y>& target) {
    std::visit([&](auto s) { std::visit([&](auto t) { assignSame(from.*s, to.*t); }, target); },
               source);
}

template <class X>
void readValue(const RegistryStore& store, const std::string& name, X& record,
               const TFieldDef<X>& f) {
    std::visit(
        [&](auto member) {
            auto& v = record.*member;
            using T = std::remove_reference_t<decltype(v)>;
            if constexpr (codes::Coded<T>) {
                readChoice(store, name, v);
            } else if constexpr (std::is_same_v<T, double>) {
                const double read = readMoney(store, name, v);
                if (f.maximum <= 0 || read <= f.maximum)
                    v = read;
            } else if constexpr (std::is_same_v<T, float>) {
                const float read = readRate(store, name, v);
                if (f.maximum <= 0 || read <= f.maximum)
                    v = read;
            } else if constexpr (std::is_same_v<T, std::int16_t>) {
                v = readCount(store, name, v);
            } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                const int read = store.ReadInteger(name, v);
                if (read >= 0 && read <= 0xFFFF)
                    v = static_cast<std::uint16_t>(read);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                const std::int32_t read = store.ReadInteger(name, v);
                // a stored date outside the calendar keeps the current one
                if (f.kind != FieldKind::Date || IsValidDate(read))
                    v = read;
            } else {
                v = store.ReadString(name, v);
                if (f.maxLength > 0 && v.size() > static_cast<std::size_t>(f.maxLength))
                    v.resize(static_cast<std::size_t>(f.maxLength));
            }
        },
        f.value);
}

template <class X>
void writeValue(RegistryStore& store, const std::string& name, const X& record,
                const TFieldDef<X>& f) {
    std::visit(
        [&](auto member) {
            const auto& v = record.*member;
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (codes::Coded<T>)
                writeChoice(store, name, v);
            else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>)
                store.WriteFloat(name, v);
            else if constexpr (std::is_same_v<T, std::string>)
                store.WriteString(name, v);
            else
                store.WriteInteger(name, v);
        },
        f.value);
}

} // namespace quorvant
