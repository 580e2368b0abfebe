#include "storage/account_record.h"
#include "storage/schedule_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <variant>

using namespace quorvant;

TEST(AccountRecord, LayoutHasItsSizeAndOffsets) {
    TAccountRecord a;
    a.ACCOUNTNO = "A-1";
    a.FIRSTNAME = "Ann";
    a.MI = 'Q'; // a char: GCC 12 -O3 warns falsely on a one-letter literal
    a.STATE = "TX";
    const auto bytes = EncodeAccountRecord(a);
    EXPECT_EQ(bytes.size(), 331u);
    EXPECT_EQ(bytes[0], 3);  // ACCOUNTNO length
    EXPECT_EQ(bytes[21], 3); // FIRSTNAME at 21
    EXPECT_EQ(bytes[22], 'A');
    EXPECT_EQ(bytes[47], 1); // MI at 47
    EXPECT_EQ(bytes[48], 'Q');
    EXPECT_EQ(bytes[328], 2); // STATE at 328, the last field
    EXPECT_EQ(bytes[330], 'X');
    EXPECT_EQ(DecodeAccountRecord(bytes), a);
}

TEST(AccountRecord, LongTextsAreCutAndOverlongLengthBytesRefused) {
    TAccountRecord a;
    a.MI = "XYZ";
    a.LASTNAME = std::string(40, 'L');
    const auto decoded = DecodeAccountRecord(EncodeAccountRecord(a));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->MI, "X");
    EXPECT_EQ(decoded->LASTNAME, std::string(25, 'L'));

    auto bytes = EncodeAccountRecord({});
    EXPECT_EQ(DecodeAccountRecord(bytes), TAccountRecord{}); // empty stays empty
    bytes[47] = 2;                                           // MI holds one character
    EXPECT_FALSE(DecodeAccountRecord(bytes));
}

TEST(ScheduleRecord, LayoutHasItsSizeAndOffsets) {
    TScheduleRecord s;
    s.Amount = 1234.5;
    s.NumPayments = 360;
    s.Rate = 6.5f;
    s.PaymentCode = 6;
    s.CompoundingCode = 9;
    s.PointsHow = 2;
    s.Comment = "Comment";
    s.NumberOfRows = 361;
    const auto b = EncodeScheduleRecord(s);
    EXPECT_EQ(b.size(), 400u);
    double amount;
    std::memcpy(&amount, b.data() + 16, 8); // reading a test value, little-endian host
    EXPECT_EQ(amount, 1234.5);
    EXPECT_EQ(b[24] | b[25] << 8, 360);
    EXPECT_EQ(b[48], 6);
    EXPECT_EQ(b[49], 9);
    EXPECT_EQ(b[60], 2);
    EXPECT_EQ(b[328], 7);
    EXPECT_EQ(b[392] | b[393] << 8, 361);
    const auto back = DecodeScheduleRecord(b);
    ASSERT_TRUE(std::holds_alternative<TScheduleRecord>(back));
    EXPECT_EQ(std::get<TScheduleRecord>(back), s);
}

TEST(ScheduleRecord, DecodeRefusesWhatDoesNotFit) {
    const auto good = EncodeScheduleRecord({});
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } cases[] = {
        {"payment code 0", 48, 0},      {"payment code 11", 48, 11},
        {"compounding 12", 49, 12},     {"method 6", 56, 6},
        {"rate basis 6", 57, 6},        {"points how 0", 60, 0},
        {"twice monthly 13", 61, 13},   {"short period calc 4", 69, 4},
        {"loan number 255", 0, 255},    {"state length 3", 273, 3},
        {"comment length 51", 328, 51}, {"row count negative", 395, 0x80},
    };
    for (const auto& c : cases) {
        auto b = good;
        b[c.at] = c.value;
        EXPECT_TRUE(std::holds_alternative<std::string>(DecodeScheduleRecord(b))) << c.what;
    }
    const std::uint64_t nan =
        std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN());
    for (std::size_t at : {16u, 32u, 72u, 112u, 384u}) {
        auto b = good;
        for (int i = 0; i < 8; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(nan >> (8 * i));
        EXPECT_TRUE(std::holds_alternative<std::string>(DecodeScheduleRecord(b))) << at;
    }
}
