// JSON texts are valid UTF-8 whatever the bytes they are made from: a file
// or table name in another code page comes out with U+FFFD in place of each
// byte that is no UTF-8, while every well-formed character stays.

#include "cli/json.h"

#include <gtest/gtest.h>

#include <string>

TEST(JsonString, BytesThatAreNoUtf8BecomeReplacementCharacters) {
    const struct {
        const char* what;
        std::string text, json;
    } cases[] = {
        {"plain and escaped", "a\"b\\c\n", "\"a\\\"b\\\\c\\n\""},
        {"well-formed characters stay", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80",
         "\"Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"a Windows-1252 name", "Table \xE9t\xE9.dbf", "\"Table \\ufffdt\\ufffd.dbf\""},
        {"a sequence cut short", "x\xE2\x82", "\"x\\ufffd\\ufffd\""},
        {"an overlong slash", "\xC0\xAF", "\"\\ufffd\\ufffd\""},
        {"a surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quorvant::cli::jsonString(c.text), c.json) << c.what;
}
