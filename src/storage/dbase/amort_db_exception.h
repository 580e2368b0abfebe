#pragma once

#include "core/foundation/errors.h"

namespace quorvant {

// The numbered errors of the schedule database (300 to 318). Where a message
// of 315 to 318 can name the folder, account, loan or file, the error is
// raised as an EQuorvantError with that number and the fuller text.
using EAmortDB = ENumberedException<ErrorFamily::AmortDB>;

// The database has a layout this program does not use (313).
class EAmortDBVer : public EAmortDB {
public:
    EAmortDBVer() : EAmortDB(313) {}
};

} // namespace quorvant
