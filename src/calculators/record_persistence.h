#pragma once

#include "calculators/calc_buffer.h"
#include "calculators/choice.h"
#include "storage/registry_store.h"

#include <cstdint>
#include <string_view>

namespace quorvant {

// Reads of calculator record values from the store's current key, with the
// record's current value as the default. Values that do not fit their field
// (a count beyond 16 bits, an index outside its list, a negative or
// non-finite amount) keep the current value.
double readMoney(const RegistryStore& store, std::string_view name, double current);
float readRate(const RegistryStore& store, std::string_view name, float current);
std::int16_t readCount(const RegistryStore& store, std::string_view name, std::int16_t current);
void readChoice(const RegistryStore& store, std::string_view name, TChoice& choice);

// The five Options-page states, as "DefaultLast entered calculation",
// "DefaultDefaults", "DefaultLocal", "DefaultGlobal" and "DefaultPublisher's".
void readStartChoice(const RegistryStore& store, TStartChoice& choice);
void writeStartChoice(RegistryStore& store, const TStartChoice& choice);

} // namespace quorvant
