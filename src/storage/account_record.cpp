#include "storage/account_record.h"

#include "core/foundation/byte_codec.h"
#include "storage/settings_store.h"

namespace quorvant {

AccountRecordBytes EncodeAccountRecord(const TAccountRecord& record) {
    AccountRecordBytes bytes{};
    ByteWriter w(bytes);
    for (const auto& f : account_layout::Fields)
        w.text(f.offset, record.*f.member, f.capacity);
    return bytes;
}

std::optional<TAccountRecord> DecodeAccountRecord(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != AccountRecordSize)
        return std::nullopt;
    ByteReader r(bytes);
    TAccountRecord record;
    for (const auto& f : account_layout::Fields) {
        if (!r.textFits(f.offset, f.capacity))
            return std::nullopt;
        record.*f.member = r.text(f.offset, f.capacity);
    }
    return record;
}

TAccountRecord AccountRecordFromDefaults(const TStRegIniEx& store) {
    TAccountRecord a;
    // The store's fixed-length copies are already cut to these fields.
    a.FIRSTNAME = store.AccountCopy(AccountField::FirstName);
    a.MI = store.AccountCopy(AccountField::Initial);
    a.LASTNAME = store.AccountCopy(AccountField::LastName);
    a.BUSINESS = store.AccountCopy(AccountField::Business);
    a.ADDRESS1 = store.AccountCopy(AccountField::Address1);
    a.ADDRESS2 = store.AccountCopy(AccountField::Address2);
    a.CITY = store.AccountCopy(AccountField::City);
    a.STATE = store.AccountCopy(AccountField::State);
    a.ZIP = store.AccountCopy(AccountField::Zip);
    a.COUNTRY = store.AccountCopy(AccountField::Country);
    a.PHONE1 = store.AccountCopy(AccountField::Phone1);
    a.PHONE2 = store.AccountCopy(AccountField::Phone2);
    a.PHONE2EXT = store.AccountCopy(AccountField::Extn);
    return a;
}

} // namespace quorvant
