#pragma once

#include "core/foundation/errors.h"

#include <string>

namespace quorvant {

// The settings could not be written (the file or registry key cannot be
// created or opened for writing). Reads never raise it.
class ESettingsError : public EQuorvantError {
public:
    explicit ESettingsError(const std::string& message) : EQuorvantError(0, message) {}
};

} // namespace quorvant
