#pragma once

#include "core/foundation/masks.h"
#include "core/foundation/text_forms.h"

class QLocale;

namespace quorvant {

// The number, money and date conventions of a locale; under the C/POSIX
// locale, United States conventions.
TNumberFormat numberFormatOf(const QLocale& locale);
TMasks masksOf(const QLocale& locale);

// Reads the user's locale once at start: sets the text forms' conventions
// and makes the program-wide masks object.
void applyUserLocale();
const TMasks& ProgramMasks();

} // namespace quorvant
