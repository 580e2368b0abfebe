#include "core/engines/simple_schedule_factory.h"

#include "core/engines/sch_simple_canadian_amort.h"
#include "core/engines/sch_simple_fix_prin_amort.h"
#include "core/engines/sch_simple_int_only_amort.h"
#include "core/engines/sch_simple_normal_amort.h"
#include "core/engines/sch_simple_rules78_amort.h"
#include "core/engines/schedule_exception.h"

namespace quorvant {

std::unique_ptr<TschSimpleBaseAmort> CreateSimpleSchedule(AmortizingMethod method) {
    switch (method) {
    case AmortizingMethod::Normal:
        return std::make_unique<TschSimpleNormalAmort>();
    case AmortizingMethod::Canadian:
        return std::make_unique<TschSimpleCanadianAmort>();
    case AmortizingMethod::FixedPrincipal:
        return std::make_unique<TschSimpleFixPrinAmort>();
    case AmortizingMethod::InterestOnly:
        return std::make_unique<TschSimpleIntOnlyAmort>();
    case AmortizingMethod::RuleOf78:
        return std::make_unique<TschSimpleRules78Amort>();
    default:
        throw EScheduleException(215);
    }
}

} // namespace quorvant
