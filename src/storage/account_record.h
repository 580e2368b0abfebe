#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvant {

class TStRegIniEx;

// The party a schedule is prepared for. Schedule files and the schedule
// database store it as the 331-byte record below.
struct TAccountRecord {
    std::string ACCOUNTNO; // up to 20
    std::string FIRSTNAME; // 25
    std::string MI;        // 1
    std::string LASTNAME;  // 25
    std::string BUSINESS;  // 40
    std::string ADDRESS1;  // 40
    std::string ADDRESS2;  // 40
    std::string CITY;      // 40
    std::string ZIP;       // 10
    std::string COUNTRY;   // 40
    std::string PHONE1;    // 12
    std::string PHONE2;    // 12
    std::string PHONE2EXT; // 4, as the database keeps it (its slot in the record holds 10)
    std::string STATE;     // 2

    friend bool operator==(const TAccountRecord&, const TAccountRecord&) = default;
};

inline constexpr std::size_t AccountRecordSize = 331;
using AccountRecordBytes = std::array<std::uint8_t, AccountRecordSize>;

namespace account_layout {
struct Field {
    std::size_t offset;
    std::size_t capacity;
    std::string TAccountRecord::*member;
};
inline constexpr std::array<Field, 14> Fields{{
    {0, 20, &TAccountRecord::ACCOUNTNO},
    {21, 25, &TAccountRecord::FIRSTNAME},
    {47, 1, &TAccountRecord::MI},
    {49, 25, &TAccountRecord::LASTNAME},
    {75, 40, &TAccountRecord::BUSINESS},
    {116, 40, &TAccountRecord::ADDRESS1},
    {157, 40, &TAccountRecord::ADDRESS2},
    {198, 40, &TAccountRecord::CITY},
    {239, 10, &TAccountRecord::ZIP},
    {250, 40, &TAccountRecord::COUNTRY},
    {291, 12, &TAccountRecord::PHONE1},
    {304, 12, &TAccountRecord::PHONE2},
    {317, 10, &TAccountRecord::PHONE2EXT},
    {328, 2, &TAccountRecord::STATE},
}};
} // namespace account_layout

// Writes the record field by field; texts longer than their field are cut.
AccountRecordBytes EncodeAccountRecord(const TAccountRecord& record);
// Reads a stored record; nothing when a length byte exceeds its field.
std::optional<TAccountRecord> DecodeAccountRecord(std::span<const std::uint8_t> bytes);

// The thirteen name-and-address fields from the store's account defaults,
// each cut to its field; ACCOUNTNO empty.
TAccountRecord AccountRecordFromDefaults(const TStRegIniEx& store);

} // namespace quorvant
