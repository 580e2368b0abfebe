#pragma once

#include "calculators/calc_buffer.h"
#include "core/foundation/loan_codes.h"
#include "storage/registry_store.h"

#include <cstdint>
#include <string_view>

namespace quorvant {

struct TLoanDefaults;

// Reads of calculator record values from the store's current key, with the
// record's current value as the default. Values that do not fit their field
// (a count beyond 16 bits, an index outside its list, a negative or
// non-finite amount) keep the current value.
double readMoney(const RegistryStore& store, std::string_view name, double current);
float readRate(const RegistryStore& store, std::string_view name, float current);
std::int16_t readCount(const RegistryStore& store, std::string_view name, std::int16_t current);
// A code-table value, stored as its list index.
template <codes::Coded E>
void readChoice(const RegistryStore& store, std::string_view name, E& value) {
    const int v = store.ReadInteger(name, codes::listIndex(value));
    if (codes::isListIndex<E>(v))
        value = codes::fromListIndex<E>(v);
}
template <codes::Coded E> void writeChoice(RegistryStore& store, std::string_view name, E value) {
    store.WriteInteger(name, codes::listIndex(value));
}

// The five Options-page states, as "DefaultLast entered calculation",
// "DefaultDefaults", "DefaultLocal", "DefaultGlobal" and "DefaultPublisher's".
void readStartChoice(const RegistryStore& store, TStartChoice& choice);
void writeStartChoice(RegistryStore& store, const TStartChoice& choice);

// The Options page the Loan, Accelerated Payment and Remaining Balance
// calculators share: "Default" and the captions of the rate and the four
// methods, then the five states. Read from and written to the current key.
void readMethodDefaults(const RegistryStore& store, TLoanDefaults& defaults);
void writeMethodDefaults(RegistryStore& store, const TLoanDefaults& defaults);

} // namespace quorvant
