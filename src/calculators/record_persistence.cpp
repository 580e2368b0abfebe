#include "calculators/record_persistence.h"

#include "calculators/buf_loan.h"

#include <cmath>
#include <limits>

namespace quorvant {

double readMoney(const RegistryStore& store, std::string_view name, double current) {
    const double v = store.ReadFloat(name, current);
    return std::isfinite(v) && v >= 0 && v < 1e15 ? v : current;
}

float readRate(const RegistryStore& store, std::string_view name, float current) {
    const double v = store.ReadFloat(name, current);
    return std::isfinite(v) && v >= 0 && v < 1e6 ? static_cast<float>(v) : current;
}

std::int16_t readCount(const RegistryStore& store, std::string_view name, std::int16_t current) {
    const int v = store.ReadInteger(name, current);
    return v >= 0 && v <= std::numeric_limits<std::int16_t>::max() ? static_cast<std::int16_t>(v)
                                                                   : current;
}

void readStartChoice(const RegistryStore& store, TStartChoice& c) {
    c.LastCalc = store.ReadBoolean("DefaultLast entered calculation", c.LastCalc);
    c.Defaults = store.ReadBoolean("DefaultDefaults", c.Defaults);
    c.Local = store.ReadBoolean("DefaultLocal", c.Local);
    c.Global = store.ReadBoolean("DefaultGlobal", c.Global);
    c.Publisher = store.ReadBoolean("DefaultPublisher's", c.Publisher);
}

void writeStartChoice(RegistryStore& store, const TStartChoice& c) {
    store.WriteBoolean("DefaultLast entered calculation", c.LastCalc);
    store.WriteBoolean("DefaultDefaults", c.Defaults);
    store.WriteBoolean("DefaultLocal", c.Local);
    store.WriteBoolean("DefaultGlobal", c.Global);
    store.WriteBoolean("DefaultPublisher's", c.Publisher);
}

void readMethodDefaults(const RegistryStore& store, TLoanDefaults& d) {
    const std::string p = "Default";
    d.Rate = readRate(store, p + d.captions[4], d.Rate);
    readChoice(store, p + d.captions[3], d.PYR);
    readChoice(store, p + d.captions[2], d.CmpPYR);
    readChoice(store, p + d.captions[1], d.PmtMthd);
    readChoice(store, p + d.captions[0], d.AmortMthd);
    readStartChoice(store, d.Start);
}

void writeMethodDefaults(RegistryStore& store, const TLoanDefaults& d) {
    const std::string p = "Default";
    store.WriteFloat(p + d.captions[4], d.Rate);
    writeChoice(store, p + d.captions[3], d.PYR);
    writeChoice(store, p + d.captions[2], d.CmpPYR);
    writeChoice(store, p + d.captions[1], d.PmtMthd);
    writeChoice(store, p + d.captions[0], d.AmortMthd);
    writeStartChoice(store, d.Start);
}

} // namespace quorvant
