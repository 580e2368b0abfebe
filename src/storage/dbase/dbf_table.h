#pragma once

#include "storage/dbase/field_def.h"
#include "storage/dbase/index_order.h"
#include "storage/dbase/record_store.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QFile;

namespace quorvant::dbase {

// A dBASE III table (.dbf) with character, numeric, date and logical fields.
//
// The records are read into memory when the table opens and every posted
// change is written through to the file at once, the record before the
// header's record count, so that a write cut short leaves the table readable.
// A batch (beginBatch ... commitBatch) holds the writes back and makes them
// at once: every new record in a few large writes, then the count, then the
// deletion marks.
// Text is stored in Windows-1252 and exchanged as UTF-8. Deleted records are
// marked, hidden from navigation and counts, and removed by `pack`.
//
// The index orders named in the table's index file (see index_file.h) are
// built when the table opens and kept up to date on every post.
//
// Every failure raises EQuorvantError with a message naming the table.
class DbfTable {
public:
    // ReadOnly shares the table like Shared but refuses every change.
    enum class OpenMode { Shared, Exclusive, ReadOnly };
    enum class State { Browse, Edit, Insert };

    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Writes an empty table with these fields. Refuses a file that exists and
    // a field list dBASE III cannot hold.
    static void create(const std::filesystem::path& path, const std::vector<FieldDef>& fields);

    // Opens the table. Exclusive fails while anyone else has the table open;
    // shared fails while someone has it exclusively (the lock is held on the
    // file, so other instances of the program respect it). With `openIndexes`
    // the tags of the index file beside the table are built.
    void open(const std::filesystem::path& path, OpenMode mode, bool openIndexes = true);
    // Closes the table; an edit not posted is dropped.
    void close();
    // Reads the table again as another program may have changed it (called
    // under the database's lock before writing): the records, the counts
    // and the orders; a table another program's pack replaced is opened
    // anew. The active order, its scope, the current record and an insert
    // in progress stay; an edit of a record the pack moved is refused.
    void refresh();
    bool isOpen() const;
    OpenMode mode() const { return mode_; }
    const std::filesystem::path& path() const { return path_; }
    // The file name of the table, for messages.
    std::string name() const { return path_.filename().string(); }

    // Fields.
    std::size_t fieldCount() const { return fields_.size(); }
    const std::vector<FieldDef>& fields() const { return fields_; }
    // The name of the field at `index` (0 for the first field).
    const std::string& fieldName(std::size_t index) const;
    // The position of a field by name, in any case.
    std::optional<std::size_t> fieldIndex(std::string_view name) const;

    // Records. Counts and navigation skip deleted records; a scope limits
    // them to the records of one key.
    std::size_t recordCount() const;
    std::size_t physicalRecordCount() const { return count_; }
    void first();
    void next();
    bool eof() const { return eof_; }
    RecNo recordNumber() const;
    // Positions on a record by number (0 for the first), deleted or not.
    void goTo(RecNo record);
    bool isDeleted() const;

    // Editing. `append` starts a blank record, `edit` a change of the current
    // one; `post` writes it, `cancel` drops it. Moving while editing posts
    // first. `deleteRecord` marks the current record deleted and moves to the
    // next one (while inserting it drops the new record instead).
    State state() const { return state_; }
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Takes the deletion mark off the current record (outside a batch).
    void recall();

    // Reads of the current record (the edited copy while editing).
    // Text without trailing blanks; numbers 0 and dates BadDate when blank.
    std::string text(std::string_view field) const;
    long long integer(std::string_view field) const;
    double number(std::string_view field) const;
    int date(std::string_view field) const;
    bool logical(std::string_view field) const;
    bool isEmpty(std::string_view field) const;
    // The same reads by field position, for loops over many records: the
    // names are looked up once, before the loop (fieldPosition fails as the
    // reads by name do when the table has no such field).
    std::size_t fieldPosition(std::string_view field) const;
    std::string textAt(std::size_t field) const;
    long long integerAt(std::size_t field) const;
    double numberAt(std::size_t field) const;
    int dateAt(std::size_t field) const;
    bool logicalAt(std::size_t field) const;
    bool isEmptyAt(std::size_t field) const;

    // Writes while editing or inserting. Text longer than a character field
    // is cut; a number that does not fit its field (see dbf_number.h), or a
    // day number that is no storable date, is refused and changes nothing.
    // setDate(BadDate) blanks the date.
    void setText(std::string_view field, std::string_view value);
    void setInteger(std::string_view field, long long value);
    void setNumber(std::string_view field, double value);
    void setDate(std::string_view field, int dayNumber);
    void setLogical(std::string_view field, bool value);
    void clearField(std::string_view field);

    // Batches. Between beginBatch and commitBatch, posted new records and
    // deletions take effect in memory at once (navigation, counts and
    // orders see them) but reach the file only at commitBatch, which writes
    // the new records in a few large writes, then the header's record count that
    // makes them part of the table, and only then the deletion marks. A
    // failure before the count is written leaves the table's rows as they
    // were before the batch; the batch is then dropped from memory too and
    // the error passes on. abandonBatch (and close) drop an uncommitted batch.
    // In a shared table, records another program appended meanwhile are taken
    // in at commit ahead of the batch's own, whose record numbers then move
    // up by as many. Edits of records stored before the batch are written at
    // once, as outside a batch. Pack and addTag refuse to run in a batch.
    // `expected` new records (a hint) lets the table make room for them at once.
    // A record being inserted when the batch begins is posted into it.
    void beginBatch(std::size_t expected = 0);
    void commitBatch();
    void abandonBatch();
    bool inBatch() const { return batchStart_.has_value(); }

    // The first record in natural order whose field equals `value` exactly
    // (blanks around it ignored); false and end of table when none.
    bool locate(std::string_view field, std::string_view value);

    // Index orders.
    std::filesystem::path indexPath() const;
    std::vector<std::string> tagNames() const;
    // Adds (or replaces) a tag in the index file and builds its order;
    // needs the table exclusively.
    void addTag(const TagDef& tag);
    // Builds the orders of these tags and writes them as the whole index
    // file at once (a new file renamed over the old one, so that a run cut
    // short leaves the old index file whole); as pack, a table open shared
    // only under a lock that keeps other writers away.
    void setTags(const std::vector<TagDef>& tags);
    // Forgets the orders; the index file stays.
    void closeIndexes();
    // Forgets the orders and deletes the index file; needs the table exclusively.
    void deleteIndexFile();
    // Selects the order of a tag (any case); an empty name selects natural
    // order. Clears the scope; the current record stays current.
    void setOrder(std::string_view tag);
    std::string order() const;
    // Soft seek in the active order: positions on the first record whose key
    // is not less than `key` (end of table when none) and returns whether its
    // key equals `key`.
    bool seek(std::string_view key);
    // Limits navigation and the record count to the records whose key in the
    // active order equals `key`, and moves to the first of them.
    void setScope(std::string_view key);
    void clearScope();
    // The records of one key in a tag's order, and the number of records
    // whose key begins with `prefix`. Deleted records are left out.
    std::vector<RecNo> recordsOfKey(std::string_view tag, std::string_view key) const;
    std::size_t countKeyPrefix(std::string_view tag, std::string_view prefix) const;
    // The keys (in the tag's form) that begin with `prefix`, in order.
    std::vector<std::string> keysWithPrefix(std::string_view tag, std::string_view prefix) const;
    // A field of any record as `text` reads it, without moving.
    std::string textOf(RecNo record, std::string_view field) const;

    // Removes the deleted records: writes the table anew to a temporary file
    // beside it and renames that over the table, so that a failure part-way
    // leaves the table as it was. A table open shared is packed only under a
    // lock that keeps every other writer away (the schedule database's):
    // other programs that have it open read the new file at their refresh.
    void pack();

    // Receives percentages (0 to 100) of pack and tag building.
    void setProgress(std::function<void(int)> progress) { progress_ = std::move(progress); }

    // Makes what was written to the table since it was opened or last synced
    // durable (fsync); nothing to do when nothing was written.
    void sync();

private:
    [[noreturn]] void fail(const std::string& message) const;
    void requireOpen() const;
    void requireExclusive(const char* operation) const;
    void requireWritable() const;
    void requireEditing() const;
    void readFile();
    void loadIndexes();
    void buildOrder(IndexOrder& order);
    IndexOrder makeOrder(const TagDef& tag);
    void writeAt(std::int64_t offset, std::string_view bytes);
    void readAt(std::int64_t offset, char* into, std::size_t size);
    void writeHeaderCount();
    void syncAppendedRecords();
    void requireNoBatch(const char* operation) const;
    // Takes the records from `from` on out of memory and the orders.
    void dropRecordsFrom(RecNo from);
    // Adds records (whole records' bytes) to memory and the orders.
    void addRecords(std::string_view bytes);
    // The header's record count: the records the file holds for good.
    std::size_t storedCount() const { return batchStart_.value_or(count_); }
    void checkBrowse();

    std::size_t fieldAt(std::string_view name) const;
    void requireField(std::size_t field) const;
    static constexpr std::size_t noField = static_cast<std::size_t>(-1);
    // The position of a field by name, or noField.
    std::size_t findField(std::string_view name) const;
    std::string_view record(RecNo record) const;
    std::string_view fieldBytes(std::size_t field) const;
    std::string_view recordField(RecNo record, std::size_t field) const;
    void advanceFrom(RecNo record);
    void reportProgress(std::size_t done, std::size_t total, int& last) const;
    void putField(std::size_t field, std::string_view bytes);
    char* fieldInBuffer(std::size_t field) { return buffer_.data() + offsets_[field]; }
    std::size_t editableField(std::string_view name, char type, const char* what);
    bool recordDeleted(RecNo record) const;
    IndexOrder* activeOrder();
    const IndexOrder* activeOrder() const;
    const IndexOrder& orderOf(std::string_view tag) const;
    std::string searchKey(const IndexOrder& order, std::string_view text) const;
    // The first visible record in the active order from `from` on.
    void settleFrom(RecNo from);
    void settleFrom(IndexOrder::Entries::const_iterator from);

    std::filesystem::path path_;
    std::unique_ptr<QFile> file_;
    OpenMode mode_ = OpenMode::Shared;
    bool indexed_ = false; // opened with its index orders

    std::string header_; // the header bytes as stored, descriptors and terminator included
    std::vector<FieldDef> fields_;
    std::vector<std::size_t> offsets_;
    // field names in capitals, found by a string_view without a copy
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
    // Fields found lately, by where their name's text lies: a program names
    // its fields with the same literals record after record. A slot counts
    // only when the field's name equals the text, so a stale one is a miss.
    struct NameSlot {
        const char* text = nullptr;
        std::size_t size = 0;
        std::size_t field = 0;
    };
    mutable std::array<NameSlot, 512> recentNames_{};
    std::size_t recordLength_ = 0;
    RecordStore records_;
    std::size_t count_ = 0;
    std::size_t deleted_ = 0;

    std::vector<IndexOrder> orders_;
    int active_ = -1;
    std::optional<std::string> scope_;

    RecNo current_ = 0;
    bool eof_ = true;
    State state_ = State::Browse;
    std::string buffer_;

    std::function<void(int)> progress_;
    bool unsynced_ = false; // written since the last sync

    // The batch: the first record it appended, and the records stored before
    // it that it marked deleted.
    std::optional<std::size_t> batchStart_;
    std::vector<RecNo> batchDeletions_;
};

} // namespace quorvant::dbase
