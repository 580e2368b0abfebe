#pragma once

#include "core/engines/sch_flex_amort.h"

namespace quorvant {

// Level payments on a dated schedule.
class TschNormalAmort : public TschFlexAmort {
public:
    void BuildRows() override;
};

} // namespace quorvant
