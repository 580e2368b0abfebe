#pragma once

#include <string>
#include <string_view>

namespace quorvant::dbase {

// The tables store text in the single-byte Windows-1252 code page; the
// program works in UTF-8.

// UTF-8 to Windows-1252; characters the code page lacks become '?'.
std::string toCp1252(std::string_view utf8);
// Windows-1252 to UTF-8. The five unassigned bytes map to the C1 controls of
// the same value, so that every byte reads back as it was.
std::string fromCp1252(std::string_view bytes);
// Upper case of Windows-1252 text, letters with accents included.
std::string upperCp1252(std::string_view bytes);

} // namespace quorvant::dbase
