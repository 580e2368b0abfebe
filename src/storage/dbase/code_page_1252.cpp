#include "storage/dbase/code_page_1252.h"

#include <QList>
#include <QString>

#include <array>

namespace quorvant::dbase {

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> high{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char encodeOne(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < high.size(); ++i)
        if (high[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

// ASCII is the same bytes in UTF-8 and in the code page: most texts pass
// unchanged, without a detour through QString.
std::string toCp1252(std::string_view utf8) {
    if (isAscii(utf8))
        return std::string(utf8);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::string out;
    out.reserve(utf8.size());
    for (const char32_t c : text.toUcs4())
        out += encodeOne(c);
    return out;
}

std::string fromCp1252(std::string_view bytes) {
    if (isAscii(bytes))
        return std::string(bytes);
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        text += QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return text.toStdString();
}

std::string upperCp1252(std::string_view bytes) {
    std::string out(bytes);
    for (auto& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            ch = static_cast<char>(b - 0x20);
        else if (b == 0x9A || b == 0x9C || b == 0x9E) // š œ ž
            ch = static_cast<char>(b - 0x10);
        else if (b == 0xFF) // ÿ
            ch = static_cast<char>(0x9F);
    }
    return out;
}

} // namespace quorvant::dbase
