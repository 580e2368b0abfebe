#pragma once

#include "core/foundation/error_texts.h"

#include <stdexcept>
#include <string>

namespace quorvant {

// Every failure the program reports to the user: a code and its message.
// Windows let these reach the one handler that shows the message box.
class EQuorvantError : public std::runtime_error {
public:
    EQuorvantError(int code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// A floating fault in a calculation (division by zero, invalid operation,
// overflow), or a result too large for the field it is stored in.
class EMathError : public EQuorvantError {
public:
    explicit EMathError(const std::string& message) : EQuorvantError(0, message) {}

    static EMathError divisionByZero() { return EMathError("Floating point division by zero."); }
    static EMathError invalidOperation() { return EMathError("Invalid floating point operation."); }
    static EMathError overflow() { return EMathError("Floating point overflow."); }
};

// Base for the exceptions whose message is chosen by number from the fixed table.
template <ErrorFamily Family> class ENumberedException : public EQuorvantError {
public:
    explicit ENumberedException(int code) : EQuorvantError(code, NumberedMessage(Family, code)) {}
};

} // namespace quorvant
