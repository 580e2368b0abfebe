#pragma once

#include <string>

namespace quorvant {

// The face and size reports are printed in: the printer font's.
struct TReportFont {
    std::string name = "Courier New";
    int size = 10;
};

} // namespace quorvant
