#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvant::cli {

// Numbers as plain JSON numbers: the shortest text that reads back to the
// same value, never locale-formatted.
std::string jsonNumber(double value);
std::string jsonNumber(float value);
// The same text written at `out`, which has room for jsonNumberRoom
// characters; returns the end of what was written.
inline constexpr std::size_t jsonNumberRoom = 48;
char* writeJsonNumber(char* out, double value);
char* writeJsonNumber(char* out, float value);
std::string jsonString(std::string_view text);

// Builds one JSON object, member by member.
class JsonObject {
public:
    JsonObject& raw(std::string_view key, const std::string& json);
    JsonObject& number(std::string_view key, double value) { return raw(key, jsonNumber(value)); }
    JsonObject& number(std::string_view key, float value) { return raw(key, jsonNumber(value)); }
    JsonObject& integer(std::string_view key, long long value) {
        return raw(key, std::to_string(value));
    }
    JsonObject& string(std::string_view key, std::string_view value) {
        return raw(key, jsonString(value));
    }
    std::string str() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

} // namespace quorvant::cli
