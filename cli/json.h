#pragma once

#include <string>
#include <string_view>

namespace quorvant::cli {

// Numbers as plain JSON numbers: the shortest text that reads back to the
// same value, never locale-formatted.
std::string jsonNumber(double value);
std::string jsonNumber(float value);
void appendJsonNumber(std::string& out, double value);
void appendJsonNumber(std::string& out, float value);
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
