#include "core/engines/flex_row_codec.h"
#include "core/engines/flex_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

using namespace quorvant;
using namespace quorvant::test;

namespace {

std::uint64_t readLE(const FlexRowBytes& b, std::size_t at, std::size_t size) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < size; ++i)
        v |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
    return v;
}

} // namespace

// The layout's offsets, read back independently of the decoder.
TEST(FlexRowCodec, LayoutAndOffsets) {
    static_assert(FlexRowSize == 344);
    TschFlexRow row;
    row.LoanYear = 2;
    row.Date = 155274;
    row.RowNo = 13;
    row.Label = "13/02";
    row.Payment = 88.85;
    row.PaymentCalc = true;
    row.Balance = 921.15;
    row.DaysInPeriod = -3;
    row.TransType = 1;
    row.TransFlag = -2;
    row.Comment = 'x'; // a char: GCC 12 -O3 warns falsely on a one-letter literal
    const FlexRowBytes b = EncodeFlexRow(row);
    EXPECT_EQ(readLE(b, 0, 2), 2u);
    EXPECT_EQ(readLE(b, 4, 4), 155274u);
    EXPECT_EQ(readLE(b, 8, 2), 13u);
    EXPECT_EQ(b[12], 5); // length byte of the label
    EXPECT_EQ(std::memcmp(&b[13], "13/02", 5), 0);
    EXPECT_EQ(std::bit_cast<double>(readLE(b, 40, 8)), 88.85);
    EXPECT_EQ(readLE(b, 48, 2), 0xFFFFu); // a true flag has all bits set
    EXPECT_EQ(readLE(b, 50, 2), 0u);
    EXPECT_EQ(std::bit_cast<double>(readLE(b, 112, 8)), 921.15);
    EXPECT_EQ(readLE(b, 124, 2), 0xFFFDu);
    EXPECT_EQ(b[284], 1);
    EXPECT_EQ(readLE(b, 288, 4), 0xFFFFFFFEu);
    EXPECT_EQ(b[312], 1);
    EXPECT_EQ(b[313], 'x');
    for (std::size_t unused : {2u, 21u, 30u, 52u, 82u, 126u, 285u, 337u, 343u})
        EXPECT_EQ(b[unused], 0) << unused;
}

TEST(FlexRowCodec, CalculatedRowsReadBackIdentically) {
    FlexInputs in;
    in.points = 1.5;
    in.orig = in.first - 45;
    auto s = calculated(in);
    for (TschFlexRow row : s->Rows) {
        row.UserText = "0123456789";
        row.ClientRef = "ref";
        row.Comment = std::string(24, 'c');
        row.Actual = true;
        row.DailyRate = 0.000328767;
        const FlexRowBytes b = EncodeFlexRow(row);
        EXPECT_EQ(DecodeFlexRow(b), row);
    }
}

TEST(FlexRowCodec, LongStringsAreCutAndLengthBytesClamped) {
    TschFlexRow row;
    row.Label = "123456789012";
    row.UserText = std::string(40, 'u');
    FlexRowBytes b = EncodeFlexRow(row);
    EXPECT_EQ(b[12], 8);
    EXPECT_EQ(b[292], 10);
    EXPECT_EQ(b[303], 0); // the next field is untouched
    // a stored length beyond the field reads no further than the field
    b[312] = 255;
    for (std::size_t i = 313; i < 344; ++i)
        b[i] = 'z';
    b[303] = 200;
    const TschFlexRow read = DecodeFlexRow(b);
    EXPECT_EQ(read.Label, "12345678");
    EXPECT_EQ(read.Comment, std::string(24, 'z'));
    EXPECT_EQ(read.ClientRef.size(), 8u);
    // any non-zero flag reads as true
    b[282] = 1;
    EXPECT_TRUE(DecodeFlexRow(b).Actual);
}
