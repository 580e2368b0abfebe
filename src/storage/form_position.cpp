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

void SaveFormSize(const FormPosition& form, RegistryStore& store) {
    store.WriteInteger("Width", form.width);
    store.WriteInteger("Height", form.height);
}

void RestoreFormSize(FormPosition& form, const RegistryStore& store) {
    const auto size = [&store](const char* name, int current) {
        const int value = store.ReadInteger(name, current);
        return value >= 1 && value <= INT16_MAX ? value : current;
    };
    form.width = size("Width", form.width);
    form.height = size("Height", form.height);
}

void RestoreFormPosition(FormPosition& form, const RegistryStore& store) {
    form.left = restored(store, "Left", form.left);
    form.top = restored(store, "Top", form.top);
}

} // namespace quorvant
