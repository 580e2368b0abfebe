#pragma once

#include "core/foundation/masks.h"
#include "core/foundation/text_forms.h"

class QLocale;

namespace quorvant {

// The number, money and date conventions of a locale; under the C/POSIX
// locale, United States conventions.
TNumberFormat numberFormatOf(const QLocale& locale);
TMasks masksOf(const QLocale& locale);

// The conventions of the user's locale, read once at start for the
// program's session.
TNumberFormat userNumberFormat();
TMasks userMasks();

} // namespace quorvant
