// The CSV reader's two ways of handing out a record (strings, and views cut
// straight from its block for plain lines) and the shortest number text.
#include "cli/csv.h"
#include "cli/json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

using namespace quorvant::cli;

namespace {

struct Record {
    CsvReader::Status status;
    long line;
    std::vector<std::string> fields;
    bool operator==(const Record&) const = default;
};

// Every record of `text`, read into fields of type Field (std::string, or
// std::string_view for the views cut from the reader's block).
template <class Field>
std::vector<Record> readAs(const std::string& text, std::size_t limit,
                           std::size_t block = 1 << 20) {
    std::istringstream in(text);
    CsvReader reader(in, limit, block);
    std::vector<Record> records;
    std::vector<Field> fields;
    for (;;) {
        const auto status = reader.next(fields);
        if (status == CsvReader::Status::End)
            return records;
        records.push_back({status, reader.recordLine(), {fields.begin(), fields.end()}});
        if (status == CsvReader::Status::TooLong)
            reader.skipRecord(1 << 24);
    }
}

} // namespace

TEST(CsvReader, PlainLinesAreCutAtCommas) {
    const auto records = readAs<std::string_view>("a,b,,c\r\n\nx\n\r\n,\nlast", 1024);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{""}));
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"x"}));
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{""}));
    EXPECT_EQ(records[4].fields, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(records[5].fields, (std::vector<std::string>{"last"}));
    EXPECT_EQ(records[5].line, 6);
}

TEST(CsvReader, ViewsGiveTheRecordsStringsGive) {
    // every kind of record, many times over, so that records straddle the
    // reader's 1 MB blocks at every kind of place
    const char* const pieces[] = {
        "10000,360,6,0,Monthly,Monthly,Arrears,Normal\n", "a,\"quoted, with comma\",b\n",
        "\"two\nlines\",x\n", "\"doubled \"\"quote\"\"\",y\r\n", "lone\rcarriage,return\n", "\n",
        "\r\n", "trailing,comma,\n", "x,y\r\n",
        // commas, a quote and a carriage return on
        // either side of each eighth byte
        "1234567,,9abcdef,,,,,,,,,h\n", "abcdefghij,kl\"m\"n,\"late quote\"\n",
        "abcdefghijklmnop,qr\rst,u\n", "abcdefg,ijklmnop\r\n"};
    std::mt19937 rng(5);
    std::string text = "\xEF\xBB\xBFh1,h2\n";
    while (text.size() < (3u << 20))
        text += pieces[rng() % std::size(pieces)];
    for (int i = 0; i < 40; ++i)
        text.insert(rng() % text.size(), std::string(300 + rng() % 200, 'z'));
    text += "1,\"never closed";
    for (std::size_t limit : {std::size_t{64}, std::size_t{512}, std::size_t{64 * 1024}}) {
        const auto strings = readAs<std::string>(text, limit);
        const auto views = readAs<std::string_view>(text, limit);
        ASSERT_EQ(views.size(), strings.size()) << limit;
        for (std::size_t i = 0; i < views.size(); ++i)
            ASSERT_EQ(views[i], strings[i]) << "record " << i << " limit " << limit;
        EXPECT_EQ(views.back().status, CsvReader::Status::OpenQuote);
    }
}

// A record that ends or opens a quote exactly at the limit is too long, and
// the record after it is read, not skipped with it.
TEST(CsvReader, TheRecordAfterATooLongOneIsKept) {
    for (const char* text : {"abcdefgh\nnext,1\n", "aaaaaaa\"x,y\"\nnext,1\n",
                             "\"abcdef\"\nnext,1\n", "\"a\nbcdefg\"\nnext,1\n"}) {
        const auto strings = readAs<std::string>(text, 8);
        const auto views = readAs<std::string_view>(text, 8);
        ASSERT_EQ(strings.size(), 2u) << text;
        EXPECT_EQ(strings[0].status, CsvReader::Status::TooLong) << text;
        EXPECT_EQ(strings[1].fields, (std::vector<std::string>{"next", "1"})) << text;
        EXPECT_EQ(views, strings) << text;
    }
}

// Blocks of a few bytes cut every record, quote and line end: the records
// are those a whole-file block gives.
TEST(CsvReader, SmallBlocksGiveTheSameRecords) {
    const std::string text = "\xEF\xBB\xBF"
                             "amount,\"a, b\",c\r\n\"two\nlines\",\"x\"\"y\"\n\r\n"
                             "a very long plain line past the limit,1,2,3,4,5,6,7,8,9\n"
                             "\"a quoted line past the limit, with, commas\",z\nlast,\"open";
    for (std::size_t limit : {std::size_t{16}, std::size_t{1024}}) {
        const auto whole = readAs<std::string>(text, limit);
        for (std::size_t block = 4; block <= 12; ++block) {
            EXPECT_EQ(readAs<std::string>(text, limit, block), whole) << block;
            EXPECT_EQ(readAs<std::string_view>(text, limit, block), whole) << block;
        }
    }
}

namespace {

// The definition: the shortest text that reads back, in plain digits from
// 1e-6 up to 1e15 and with an exponent beyond.
template <class T> std::string shortestText(T value) {
    char buf[512];
    const bool plain = std::fabs(value) >= 1e-6 && std::fabs(value) < 1e15;
    return {buf, plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr
                       : std::to_chars(buf, buf + sizeof buf, value).ptr};
}

} // namespace

TEST(JsonNumbers, MoneyAndRateShortcutsWriteTheShortestText) {
    std::mt19937_64 rng(11);
    std::vector<double> doubles{0.0001, -0.0001, 99999999999.9999, 1e11 - 0.0001, 0.5, 1234.5};
    std::vector<float> floats{0.01f, 16383.99f, 16384.0f, 6.25f, -0.07f, 100.1f};
    for (int i = 0; i < 400000; ++i) {
        // money values of every size, and values next to them
        // up to 10^(k+4) units of 1/10000: amounts up to 10^k, k from 0 to 11
        const auto units =
            static_cast<std::uint64_t>(std::pow(10.0, 4 + static_cast<int>(rng() % 12)));
        const double money = static_cast<double>(rng() % units) / 10000;
        doubles.push_back(money);
        doubles.push_back(-money);
        doubles.push_back(std::nextafter(money, 1e300));
        doubles.push_back(std::nextafter(money, -1e300));
        const float rate = static_cast<float>(rng() % 3000000) / 100.0f;
        floats.push_back(rate);
        floats.push_back(std::nextafter(rate, 1e30f));
        floats.push_back(std::nextafter(rate, -1e30f));
    }
    for (double v : doubles) {
        if (v == 0)
            continue; // written as 0 or -0 by the general path
        ASSERT_EQ(jsonNumber(v), shortestText(v)) << v;
    }
    for (float v : floats) {
        if (v == 0)
            continue; // written as 0 or -0 by the general path
        ASSERT_EQ(jsonNumber(v), shortestText(v)) << v;
    }
}
