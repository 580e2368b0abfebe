#pragma once

namespace quorvant {

class RegistryStore;

enum class WindowState { Normal, Minimized, Maximized };

// Where a window stands; the window layer moves it to and from its widget.
struct FormPosition {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    WindowState state = WindowState::Normal;
};

// A negative left edge or top is first moved to 1; then "Left" and "Top" are
// written to the store's current key, which the caller selects (the window's key).
void SaveFormPosition(FormPosition& form, RegistryStore& store);

// Reads "Left" and "Top" from the current key, the form's position as the
// defaults. A stored value beyond the 16-bit range keeps the form's value; a
// negative one is moved to 1, as saving does.
void RestoreFormPosition(FormPosition& form, const RegistryStore& store);

// The size of a window the user may resize: "Width" and "Height" beside its
// position. A stored size outside 1 to 32767 keeps the form's size.
void SaveFormSize(const FormPosition& form, RegistryStore& store);
void RestoreFormSize(FormPosition& form, const RegistryStore& store);

} // namespace quorvant
