#include "core/engines/flex_schedule_factory.h"

#include "core/engines/sch_canadian_amort.h"
#include "core/engines/sch_fix_prin_amort.h"
#include "core/engines/sch_int_only_amort.h"
#include "core/engines/sch_no_int_amort.h"
#include "core/engines/sch_normal_amort.h"
#include "core/engines/sch_rules78_amort.h"
#include "core/engines/schedule_exception.h"

#include <iterator>

namespace quorvant {

namespace {

template <class Engine> std::unique_ptr<TschFlexAmort> make() {
    return std::make_unique<Engine>();
}

// The engines by method code.
using Maker = std::unique_ptr<TschFlexAmort> (*)();
constexpr Maker makers[] = {make<TschNormalAmort>,  make<TschCanadianAmort>,
                            make<TschFixPrinAmort>, make<TschIntOnlyAmort>,
                            make<TschNoIntAmort>,   make<TschRules78Amort>};

} // namespace

std::unique_ptr<TschFlexAmort> CreateFlexSchedule(int method) {
    if (method < 0 || method >= static_cast<int>(std::size(makers)))
        throw EScheduleException(215);
    return makers[method]();
}

} // namespace quorvant
