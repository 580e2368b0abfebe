#include "core/foundation/float_guard.h"

namespace quorvant {

void checkFloatFlags(std::fexcept_t flags) {
    if (flags & FE_INVALID)
        throw EMathError::invalidOperation();
    if (flags & FE_DIVBYZERO)
        throw EMathError::divisionByZero();
    if (flags & FE_OVERFLOW)
        throw EMathError::overflow();
}

void notFinite(long double value) {
    if (std::isnan(value))
        throw EMathError::invalidOperation();
    throw EMathError::overflow();
}

} // namespace quorvant
