#include "core/engines/flex_schedule_factory.h"

#include "core/engines/sch_canadian_amort.h"
#include "core/engines/sch_fix_prin_amort.h"
#include "core/engines/sch_int_only_amort.h"
#include "core/engines/sch_no_int_amort.h"
#include "core/engines/sch_normal_amort.h"
#include "core/engines/sch_rules78_amort.h"
#include "core/engines/schedule_exception.h"

namespace quorvant {

std::unique_ptr<TschFlexAmort> CreateFlexSchedule(int method) {
    switch (method) {
    case 0:
        return std::make_unique<TschNormalAmort>();
    case 1:
        return std::make_unique<TschCanadianAmort>();
    case 2:
        return std::make_unique<TschFixPrinAmort>();
    case 3:
        return std::make_unique<TschIntOnlyAmort>();
    case 4:
        return std::make_unique<TschNoIntAmort>();
    case 5:
        return std::make_unique<TschRules78Amort>();
    default:
        throw EScheduleException(215);
    }
}

} // namespace quorvant
