#pragma once

#include "core/engines/sch_flex_amort.h"

#include <memory>

namespace quorvant {

// The flexible engine of an amortizing method code, 0 "Normal" to
// 5 "Rule of 78's". Raises 215 for any other code.
std::unique_ptr<TschFlexAmort> CreateFlexSchedule(int method);

} // namespace quorvant
