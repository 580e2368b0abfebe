#pragma once

#include <QIcon>

namespace quorvant {

// The small picture on a launcher button, by the button's name.
QIcon kindPicture(const char* buttonName);

} // namespace quorvant
