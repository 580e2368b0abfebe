#include "core/engines/simple_schedule_factory.h"

#include "core/engines/sch_simple_canadian_amort.h"
#include "core/engines/sch_simple_fix_prin_amort.h"
#include "core/engines/sch_simple_int_only_amort.h"
#include "core/engines/sch_simple_normal_amort.h"
#include "core/engines/sch_simple_rules78_amort.h"
#include "core/engines/schedule_exception.h"

namespace quorvant {

std::unique_ptr<TschSimpleBaseAmort> CreateSimpleSchedule(int method) {
    switch (method) {
    case 0:
        return std::make_unique<TschSimpleNormalAmort>();
    case 1:
        return std::make_unique<TschSimpleCanadianAmort>();
    case 2:
        return std::make_unique<TschSimpleFixPrinAmort>();
    case 3:
        return std::make_unique<TschSimpleIntOnlyAmort>();
    case 5:
        return std::make_unique<TschSimpleRules78Amort>();
    default:
        throw EScheduleException(215);
    }
}

} // namespace quorvant
