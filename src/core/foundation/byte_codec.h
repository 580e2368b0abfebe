#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorvant {

// Field-by-field access to a fixed little-endian byte layout. Strings are a
// length byte followed by room for `capacity` characters.
class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {
        std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0});
    }

    void unsignedValue(std::size_t at, std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void u8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
    void u16(std::size_t at, std::uint16_t v) { unsignedValue(at, v, 2); }
    void i16(std::size_t at, std::int16_t v) {
        unsignedValue(at, static_cast<std::uint16_t>(v), 2);
    }
    // A 16-bit boolean: all bits set for true.
    void flag(std::size_t at, bool v) { unsignedValue(at, v ? 0xFFFFu : 0u, 2); }
    void i32(std::size_t at, std::int32_t v) {
        unsignedValue(at, static_cast<std::uint32_t>(v), 4);
    }
    void f32(std::size_t at, float v) { unsignedValue(at, std::bit_cast<std::uint32_t>(v), 4); }
    void f64(std::size_t at, double v) { unsignedValue(at, std::bit_cast<std::uint64_t>(v), 8); }
    // Cuts the text to its capacity.
    void text(std::size_t at, std::string_view s, std::size_t capacity) {
        const std::size_t n = std::min(s.size(), capacity);
        bytes_[at] = static_cast<std::uint8_t>(n);
        std::copy_n(s.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(at + 1));
    }

private:
    std::span<std::uint8_t> bytes_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t unsignedValue(std::size_t at, std::size_t size) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(bytes_[at + i]) << (8 * i);
        return v;
    }
    std::uint8_t u8(std::size_t at) const { return bytes_[at]; }
    std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(unsignedValue(at, 2));
    }
    std::int16_t i16(std::size_t at) const {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(unsignedValue(at, 2)));
    }
    // A 16-bit boolean: any bit set is true.
    bool flag(std::size_t at) const { return unsignedValue(at, 2) != 0; }
    std::int32_t i32(std::size_t at) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(unsignedValue(at, 4)));
    }
    float f32(std::size_t at) const {
        return std::bit_cast<float>(static_cast<std::uint32_t>(unsignedValue(at, 4)));
    }
    double f64(std::size_t at) const { return std::bit_cast<double>(unsignedValue(at, 8)); }
    bool textFits(std::size_t at, std::size_t capacity) const { return bytes_[at] <= capacity; }
    // A length beyond the capacity is clamped to it.
    std::string text(std::size_t at, std::size_t capacity) const {
        const std::size_t n = std::min<std::size_t>(bytes_[at], capacity);
        return std::string(reinterpret_cast<const char*>(bytes_.data() + at + 1), n);
    }
    bool finite64(std::size_t at) const { return std::isfinite(f64(at)); }
    bool finite32(std::size_t at) const { return std::isfinite(f32(at)); }

private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace quorvant
