#pragma once

#include "core/engines/sch_simple_base_amort.h"

#include <memory>

namespace quorvant {

// The simple engine of an amortizing method code: 0 normal, 1 Canadian,
// 2 fixed principal, 3 interest only, 5 rule of 78s. Raises 215 for any other
// code (there is no simple engine for "No Interest").
std::unique_ptr<TschSimpleBaseAmort> CreateSimpleSchedule(AmortizingMethod method);

} // namespace quorvant
