#include "storage/form_position.h"

#include "storage/registry_store.h"

#include <cstdint>

namespace quorvant {

namespace {

int restored(const RegistryStore& store, const char* name, int current) {
    const int value = store.ReadInteger(name, current);
    if (value < INT16_MIN || value > INT16_MAX)
        return current;
    return value < 0 ? 1 : value;
}

} // namespace

void SaveFormPosition(FormPosition& form, RegistryStore& store) {
    if (form.left < 0)
        form.left = 1;
    if (form.top < 0)
        form.top = 1;
    store.WriteInteger("Left", form.left);
    store.WriteInteger("Top", form.top);
}

void RestoreFormPosition(FormPosition& form, const RegistryStore& store) {
    form.left = restored(store, "Left", form.left);
    form.top = restored(store, "Top", form.top);
}

} // namespace quorvant
