/*
 * Keeps a whole dBASE III table in memory, beside the open file, under a whole-file flock, and
 * writes each change back with positioned writes. A cursor (current_ and eof_) walks the records
 * either in file order or through an active index order, which a key scope can narrow. append and
 * edit copy a record into buffer_, the typed setters change that buffer, and post writes it to the
 * file and updates every order. Records appended after beginBatch stay in memory until commitBatch
 * writes them, then the header count, then the deletion marks; abandonBatch drops them instead.
 * Orders are built in memory from the tags of the table's index file, and pack writes the file
 * anew without deleted records, then renumbers the orders.
 */
#include "storage/dbase/dbf_table.h"

#include "core/foundation/atomic_file.h"
#include "core/foundation/errors.h"
#include "core/foundation/text_helpers.h"
#include "storage/dbase/code_page_1252.h"
#include "storage/dbase/dbf_date.h"
#include "storage/dbase/dbf_number.h"
#include "storage/dbase/index_file.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvant::dbase {

namespace {

// Version number in the low three bits of byte 0. readFile masks the byte with 0x07, so files that
// set higher bits there are read as well.
constexpr unsigned char dbase3 = 0x03;
// Language driver byte of the header: Windows ANSI, code page 1252.
constexpr unsigned char languageCp1252 = 0x03;
// headerEnd closes the list of field descriptors; fileEnd follows the last record.
constexpr char headerEnd = 0x0D;
constexpr char fileEnd = 0x1A;
// Only create enforces these limits; readFile accepts whatever field count and record length a
// header holds.
constexpr std::size_t maxFields = 128;
constexpr std::size_t maxRecordLength = 4000;
// Added to errors about index tags that name a field or tag the table lacks.
constexpr const char* RepairIndexes =
    "Run \"quorvant-cli db pack\" on the database (or Pack & Reindex in the schedule "
    "window's File menu) to repair it.";

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The byte is read as unsigned, so values above 127 are not sign-extended when they are shifted.
unsigned byteAt(std::string_view s, std::size_t at) {
    return static_cast<unsigned char>(s[at]);
}
// Little-endian 32-bit read. The top byte is cast first so that its shift by 24 happens in
// uint32_t. Example: bytes 01 02 00 00 give 0x0201, which is 513.
std::uint32_t get32(std::string_view s, std::size_t at) {
    return byteAt(s, at) | byteAt(s, at + 1) << 8 | byteAt(s, at + 2) << 16 |
           static_cast<std::uint32_t>(byteAt(s, at + 3)) << 24;
}
// Little-endian 16-bit read, as used for the header and record lengths.
unsigned get16(std::string_view s, std::size_t at) {
    return byteAt(s, at) | byteAt(s, at + 1) << 8;
}
// Writes the low 16 bits, low byte first; higher bits are dropped. A header length of 97 is stored
// as the bytes 0x61 0x00.
void put16(std::string& s, std::size_t at, std::size_t value) {
    s[at] = static_cast<char>(value & 0xFF);
    s[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}
// Two 16-bit halves, low half first; bits above 32 are dropped.
void put32(std::string& s, std::size_t at, std::size_t value) {
    put16(s, at, value & 0xFFFF);
    put16(s, at + 2, value >> 16 & 0xFFFF);
}
// Bytes 1 to 3 of the header: the date of the last change, year - 1900.
// Today's date, read from the clock at most once a second: asking for the
// local date reads the time zone, which costs more than writing a record.
QDate currentDate() {
    using Clock = std::chrono::steady_clock;
    // These statics are shared by every table in the process.
    static Clock::time_point readAt;
    static QDate date;
    const auto now = Clock::now();
    // The date starts invalid, so the first call always reads the clock. After that a cached date
    // can lag behind midnight by up to a second.
    if (!date.isValid() || now - readAt > std::chrono::seconds(1)) {
        date = QDate::currentDate();
        readAt = now;
    }
    return date;
}

void putToday(std::string& header) {
    const QDate today = currentDate();
    // The year is stored minus 1900 and kept to one byte; month and day are stored as they are.
    header[1] = static_cast<char>((today.year() - 1900) & 0xFF);
    header[2] = static_cast<char>(today.month());
    header[3] = static_cast<char>(today.day());
}

// An all-blank text gives an empty view. Otherwise the result runs from the first non-blank to the
// last: "  AB " gives "AB".
std::string_view trimmed(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}
// Only trailing blanks are removed, so the leading blanks of a character field are kept.
std::string_view trimmedRight(std::string_view text) {
    // a plain loop: the blanks that pad a field are many, and this runs for
    // every text read
    std::size_t size = text.size();
    while (size > 0 && text[size - 1] == ' ')
        --size;
    return text.substr(0, size);
}

// Compares the UpperAscii forms of both texts. Used for tag names and index file names.
bool equalNoCase(std::string_view a, std::string_view b) {
    return UpperAscii(a) == UpperAscii(b);
}

// At most 10 characters, so a name copied into the zeroed descriptor always leaves byte 10 zero as
// its end.
bool isFieldName(std::string_view name) {
    if (name.empty() || name.size() > 10 || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// Why a field definition cannot be stored in a dBASE III table, or empty.
std::string fieldProblem(const FieldDef& f) {
    // Each message starts with describeField's text for the field, so the caller sees which
    // definition was refused.
    const std::string what = "Field " + describeField(f);
    if (!isFieldName(f.name))
        return what + ": a name has 1 to 10 letters, digits or underscores, a letter first.";
    switch (f.type) {
    case 'C':
        if (f.width < 1 || f.width > 254 || f.decimals != 0)
            return what + ": a character field is 1 to 254 wide, without decimals.";
        break;
    case 'N':
        // There must be room for a point and a digit before it: N 5.3 is accepted, N 4.3 is
        // refused, because 3 > 4 - 2.
        if (f.width < 1 || f.width > 20 || f.decimals < 0 || f.decimals > 15 ||
            (f.decimals > 0 && f.decimals > f.width - 2))
            return what + ": a numeric field is 1 to 20 wide with at most 15 decimals, and "
                          "leaves room for the point.";
        break;
    case 'D':
        if (f.width != 8 || f.decimals != 0)
            return what + ": a date field is 8 wide.";
        break;
    case 'L':
        if (f.width != 1 || f.decimals != 0)
            return what + ": a logical field is 1 wide.";
        break;
    default:
        return what + ": the type must be C, N, D or L.";
    }
    return {};
}

// Used only in error messages; %.15g prints 0.1 as "0.1" rather than with trailing digits.
std::string numberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Locks the whole file for this open file description, without waiting.
bool lockFile(int handle, DbfTable::OpenMode mode) {
    // Exclusive takes LOCK_EX; ReadOnly and Shared both take LOCK_SH, so readers and sharers can
    // open together but never alongside an exclusive holder. LOCK_NB makes a lock someone else
    // holds fail at once instead of waiting.
    const int how = mode == DbfTable::OpenMode::Exclusive ? LOCK_EX : LOCK_SH;
    return ::flock(handle, how | LOCK_NB) == 0;
}

} // namespace

DbfTable::DbfTable() = default;

DbfTable::~DbfTable() = default;

// Builds the whole file in memory: a 32-byte prefix, one 32-byte descriptor per field, the 0x0D
// terminator, then the end mark, with no records. Every field is checked before anything is
// written.
void DbfTable::create(const std::filesystem::path& path, const std::vector<FieldDef>& fields) {
    const auto refuse = [&](const std::string& why) {
        return EQuorvantError(0, "Cannot create table " + path.string() + ": " + why);
    };
    if (fields.empty() || fields.size() > maxFields)
        throw refuse("a table has 1 to 128 fields.");
    std::string header(32, '\0');
    std::set<std::string> names;
    // Starts at 1 for the deletion flag that leads every record.
    std::size_t recordLength = 1;
    for (const auto& field : fields) {
        // The definition is copied so the caller's name is not upper-cased. Duplicates are found
        // after upper-casing, so "Name" and "NAME" clash.
        FieldDef f = field;
        f.name = UpperAscii(f.name);
        if (const auto problem = fieldProblem(f); !problem.empty())
            throw refuse(problem);
        if (!names.insert(f.name).second)
            throw refuse("the field name " + f.name + " is used twice.");
        std::string descriptor(32, '\0');
        // The name has at most 10 bytes here, so the rest of its 11-byte area stays zero.
        std::copy(f.name.begin(), f.name.end(), descriptor.begin());
        descriptor[11] = f.type;
        // Widths are at most 254 here, so they fit the single byte.
        descriptor[16] = static_cast<char>(f.width);
        descriptor[17] = static_cast<char>(f.decimals);
        header += descriptor;
        recordLength += static_cast<std::size_t>(f.width);
    }
    if (recordLength > maxRecordLength)
        throw refuse("a record is at most 4000 bytes long.");
    header += headerEnd;
    header[0] = static_cast<char>(dbase3);
    putToday(header);
    // Header length: 32 bytes plus 32 per field plus the terminator. Two fields give 32 + 64 + 1 =
    // 97.
    put16(header, 8, header.size());
    // Record length: the flag byte plus the field widths. Fields of width 10 and 8 give 19.
    put16(header, 10, recordLength);
    header[29] = static_cast<char>(languageCp1252);

    std::error_code error;
    // The existence check and the write are separate steps; an existing file found here is
    // refused.
    if (std::filesystem::exists(path, error))
        throw refuse("the file exists.");
    try {
        writeFileAtomically(path, header + fileEnd);
    } catch (const EQuorvantError& e) {
        throw refuse(e.what());
    }
}

// Any failure closes the table again before it is rethrown, so a failed open leaves the table
// closed, with no lock held.
void DbfTable::open(const std::filesystem::path& path, OpenMode mode, bool openIndexes) {
    // The previous table is closed first, which also releases its lock.
    close();
    path_ = path;
    mode_ = mode;
    try {
        auto file = std::make_unique<QFile>(qtPath(path));
        // a table that is not there is never made by opening it
        const auto how = mode == OpenMode::ReadOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite;
        // ExistingOnly makes opening a missing path fail. Unbuffered keeps the pread and pwrite
        // calls on the handle the only I/O path.
        if (!file->open(how | QIODevice::Unbuffered | QIODevice::ExistingOnly))
            fail("cannot open " + path.string() + ": " + file->errorString().toStdString());
        if (!lockFile(file->handle(), mode))
            fail(mode == OpenMode::Exclusive
                     ? "table " + name() + " is in use by another program."
                     : "table " + name() + " is open exclusively by another program.");
        // file_ is set only once the lock is held. readFile needs it, because readAt works through
        // file_'s handle.
        file_ = std::move(file);
        indexed_ = openIndexes;
        readFile();
        if (openIndexes)
            loadIndexes();
        // Puts the cursor on the first non-deleted record, or at eof for an empty table.
        first();
    } catch (...) {
        close();
        throw;
    }
}

// Any fsync error is ignored here; only sync() reports one.
void DbfTable::close() {
    if (file_ && unsynced_)
        ::fsync(file_->handle()); // as far as it goes: sync() is the one that reports
    // The lock belongs to the open file, so it goes with it.
    file_.reset();                // closing the file releases its lock
    unsynced_ = false;
    header_.clear();
    fields_.clear();
    offsets_.clear();
    byName_.clear();
    // The name cache holds field numbers of this table and must not survive into the next one.
    recentNames_.fill({});
    records_.clear();
    recordLength_ = count_ = deleted_ = 0;
    orders_.clear();
    active_ = -1;
    scope_.reset();
    eof_ = true;
    state_ = State::Browse;
    buffer_.clear();
    batchStart_.reset();
    batchDeletions_.clear();
}

// Reads the table again from disk, keeping the active order, the scope, the cursor where it still
// means the same record, and an open edit or insert.
void DbfTable::refresh() {
    requireOpen();
    requireNoBatch("be read again");
    // another program's pack renames a new file over the table: the one
    // open here is then the old copy
    struct stat openFile {
    }, onDisk{};
    // Compares the inode and device of the open handle with the file now at the path. If either
    // call fails, the table counts as replaced.
    const bool replaced = ::fstat(file_->handle(), &openFile) != 0 ||
                          ::stat(path_.c_str(), &onDisk) != 0 || openFile.st_ino != onDisk.st_ino ||
                          openFile.st_dev != onDisk.st_dev;
    // All of this is saved before open, because open calls close, which clears it.
    const State state = state_;
    std::string buffer = std::move(buffer_);
    const RecNo current = current_;
    const bool atEnd = eof_;
    const std::string activeTag = order();
    const std::optional<std::string> scope = scope_;
    const std::filesystem::path path = path_;
    open(path, mode_, indexed_);
    if (!activeTag.empty())
        setOrder(activeTag);
    scope_ = scope;
    // The old record number is kept only when the file is the same one and the record still
    // exists; after a replacement the numbers may have moved, so the cursor goes to the first
    // record.
    if (!replaced && !atEnd && current < count_) {
        current_ = current;
        eof_ = false;
    } else {
        first();
    }
    // An edit buffer copied from a record whose number may now name another record is dropped: the
    // throw comes before the state is restored, so the table stays in Browse. An insert buffer has
    // no number and survives.
    if (state == State::Edit && replaced)
        fail("table " + name() +
             " was packed by another program meanwhile; edit the record "
             "again.");
    if (state != State::Browse) {
        state_ = state;
        buffer_ = std::move(buffer);
    }
}

bool DbfTable::isOpen() const {
    return file_ != nullptr;
}

// Capitalises the first letter of the message, then throws; it never returns.
void DbfTable::fail(const std::string& message) const {
    std::string text = message;
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    throw EQuorvantError(0, text);
}

void DbfTable::requireOpen() const {
    // The table's name is added only when a path is known.
    if (!file_)
        fail("the table " + (path_.empty() ? std::string() : name() + " ") + "is not open.");
}

void DbfTable::requireExclusive(const char* operation) const {
    requireOpen();
    if (mode_ != OpenMode::Exclusive)
        fail("table " + name() + " must be open exclusively to " + operation + ".");
}

void DbfTable::requireWritable() const {
    requireOpen();
    if (mode_ == OpenMode::ReadOnly)
        fail("table " + name() + " is open for reading only.");
}

void DbfTable::requireEditing() const {
    requireOpen();
    if (state_ == State::Browse)
        fail("table " + name() + " is not being edited.");
}

// The checks run in this order: file size, version, header length, each descriptor, the sum of
// widths, then the record count against the bytes present.
void DbfTable::readFile() {
    const qint64 fileSize = file_->size();
    // A negative size is treated as 0, which then fails the size test.
    const std::size_t size = fileSize > 0 ? static_cast<std::size_t>(fileSize) : 0;
    const auto damaged = [&](const std::string& why) {
        fail("table " + name() + " is damaged: " + why);
    };
    std::string header(32, '\0');
    // The comma operator reads the 32-byte prefix only after the size check has passed.
    if (size < 32 || (readAt(0, header.data(), 32), (byteAt(header, 0) & 0x07) != dbase3))
        fail(name() + " is not a dBASE III table.");
    const std::size_t count = get32(header, 4);
    const std::size_t headerLength = get16(header, 8);
    const std::size_t recordLength = get16(header, 10);
    // At least 65 bytes: the prefix, one descriptor and the terminator.
    if (headerLength < 32 + 32 + 1 || headerLength > size)
        damaged("the header length is wrong.");
    header.resize(headerLength);
    readAt(32, header.data() + 32, headerLength - 32);
    const std::string_view data = header;
    std::size_t offset = 1;
    // The loop stops at the terminator or when no whole descriptor is left.
    for (std::size_t at = 32; at + 32 <= headerLength && data[at] != headerEnd; at += 32) {
        const std::string_view descriptor = data.substr(at, 32);
        FieldDef f;
        // The name runs up to the first zero byte within the 11-byte area; it is then trimmed of
        // blanks and upper-cased.
        f.name = UpperAscii(trimmed(descriptor.substr(0, std::min(descriptor.find('\0'), 11ul))));
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(descriptor[11])));
        f.width = static_cast<int>(byteAt(descriptor, 16));
        f.decimals = static_cast<int>(byteAt(descriptor, 17));
        // Example: a width byte of 44 and a decimals byte of 1 give a character field 300 wide,
        // with 0 decimals.
        if (f.type == 'C') { // wide character fields keep the high byte of the width here
            f.width += 256 * f.decimals;
            f.decimals = 0;
        }
        if (f.type != 'C' && f.type != 'N' && f.type != 'D' && f.type != 'L')
            fail("field " + f.name + " of " + name() + " has the type " + f.type +
                 ", which this program does not read.");
        if (f.name.empty() || f.width < 1)
            damaged("a field has no name or no width.");
        // emplace keeps the first field when a name repeats, so findField finds that one.
        byName_.emplace(f.name, fields_.size());
        offsets_.push_back(offset);
        offset += static_cast<std::size_t>(f.width);
        fields_.push_back(std::move(f));
    }
    if (fields_.empty())
        damaged("it has no fields.");
    // offset started at 1 for the flag byte, so it now equals the flag plus all widths.
    if (offset != recordLength)
        damaged("the record length does not match the fields.");
    // recordLength is at least 2 here, because there is a field and every width is at least 1.
    // Bytes beyond the counted records, such as the end mark, are ignored.
    const std::size_t available = (size - headerLength) / recordLength;
    if (count > available)
        damaged("the header counts " + std::to_string(count) + " records, the file holds " +
                std::to_string(available) + ".");
    // the records are read straight into place, in one read
    records_.reset(recordLength);
    records_.extend(count);
    auto at = static_cast<std::int64_t>(headerLength);
    records_.forPieces(0, count, [&](char* data, std::size_t size) {
        readAt(at, data, size);
        at += static_cast<std::int64_t>(size);
    });
    header_ = std::move(header);
    recordLength_ = recordLength;
    count_ = count;
    deleted_ = 0;
    // The deleted count comes from the flags, not from the header.
    for (RecNo r = 0; r < count_; ++r)
        deleted_ += recordDeleted(r) ? 1 : 0;
}

// Records ------------------------------------------------------------------

std::string_view DbfTable::record(RecNo r) const {
    // Record numbers start at 0 and are not checked against count_ here.
    return std::string_view(records_.at(r), recordLength_);
}

std::string_view DbfTable::recordField(RecNo r, std::size_t field) const {
    return record(r).substr(offsets_[field], static_cast<std::size_t>(fields_[field].width));
}

bool DbfTable::recordDeleted(RecNo r) const {
    return *records_.at(r) == '*';
}

std::size_t DbfTable::recordCount() const {
    // Under a scope, only non-deleted entries of the active order whose key equals the scope are
    // counted, one by one. Otherwise the stored count minus deleted records is returned at once.
    if (scope_ && activeOrder()) {
        const IndexOrder& order = *activeOrder();
        std::size_t n = 0;
        for (auto it = order.lowerBound(*scope_);
             it != order.entries().end() && it->first == *scope_; ++it)
            n += recordDeleted(it->second) ? 0 : 1;
        return n;
    }
    return count_ - deleted_;
}

// The first non-deleted record at or after `from`, in file order. If there is none, eof_ is set
// and current_ keeps its old value.
void DbfTable::settleFrom(RecNo from) {
    for (RecNo r = from; r < count_; ++r)
        if (!recordDeleted(r)) {
            current_ = r;
            eof_ = false;
            return;
        }
    eof_ = true;
}

// Walks the active order from `it` to the first non-deleted record, stopping early at the first
// key that differs from the scope.
void DbfTable::settleFrom(IndexOrder::Entries::const_iterator it) {
    const IndexOrder& order = *activeOrder();
    for (; it != order.entries().end(); ++it) {
        if (scope_ && it->first != *scope_)
            break;
        if (!recordDeleted(it->second)) {
            current_ = it->second;
            eof_ = false;
            return;
        }
    }
    eof_ = true;
}

// checkBrowse first posts a pending edit or insert, so moving the cursor never drops a change.
void DbfTable::first() {
    requireOpen();
    checkBrowse();
    if (const IndexOrder* order = activeOrder())
        settleFrom(scope_ ? order->lowerBound(*scope_) : order->entries().begin());
    else
        settleFrom(RecNo{0});
}

void DbfTable::advanceFrom(RecNo r) {
    if (const IndexOrder* order = activeOrder()) {
        // Finds this record's own entry by its current key and number. post keeps every order in
        // step with the stored fields, so a missing entry means the order is out of step, which is
        // reported.
        auto it = order->find(order->keyOf(recordField(r, order->fieldIndex())), r);
        if (it == order->entries().end())
            fail("the order " + order->tag().name + " of " + name() + " lost record " +
                 std::to_string(r + 1) + ".");
        // Steps past the record's own entry, then on to the next non-deleted record in the order
        // and scope.
        settleFrom(++it);
    } else {
        settleFrom(r + 1);
    }
}

void DbfTable::next() {
    requireOpen();
    checkBrowse();
    // At eof, next leaves the cursor where it is.
    if (!eof_)
        advanceFrom(current_);
}

RecNo DbfTable::recordNumber() const {
    requireOpen();
    if (eof_)
        fail("table " + name() + " has no current record.");
    return current_;
}

// Moves to a record by its zero-based number, whether it is deleted or not and whatever the order.
// Messages show the number plus one.
void DbfTable::goTo(RecNo r) {
    requireOpen();
    checkBrowse();
    if (r >= count_)
        fail("table " + name() + " has no record " + std::to_string(r + 1) + ".");
    current_ = r;
    eof_ = false;
}

bool DbfTable::isDeleted() const {
    return recordDeleted(recordNumber());
}

// Editing ------------------------------------------------------------------

void DbfTable::checkBrowse() {
    if (state_ != State::Browse)
        post();
}

void DbfTable::append() {
    requireWritable();
    checkBrowse();
    // All blanks: a blank flag means not deleted, and every field starts empty. The record joins
    // the table only at post.
    buffer_.assign(recordLength_, ' ');
    state_ = State::Insert;
}

void DbfTable::edit() {
    requireWritable();
    // Calling edit during an edit or an insert keeps the buffer as it is.
    if (state_ != State::Browse)
        return;
    // recordNumber fails at eof, so an edit needs a current record.
    buffer_ = std::string(record(recordNumber()));
    state_ = State::Edit;
}

// Drops the buffer without writing anything; harmless in Browse.
void DbfTable::cancel() {
    state_ = State::Browse;
    buffer_.clear();
}

void DbfTable::sync() {
    requireOpen();
    if (!unsynced_)
        return;
    // Errors are reported here, unlike in close.
    if (::fsync(file_->handle()) != 0)
        fail("cannot write table " + name() + " to the disk: " + std::strerror(errno));
    unsynced_ = false;
}

// Loops until every byte is written: an EINTR is retried, a short write continues from where it
// stopped. A zero return is reported as ENOSPC. unsynced_ is set first, so even a partial write is
// synced later.
void DbfTable::writeAt(std::int64_t offset, std::string_view bytes) {
    // positioned writes: the file is unbuffered and always addressed by offset
    unsynced_ = true;
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(file_->handle(), bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            fail("cannot write table " + name() + ": " +
                 std::strerror(written < 0 ? errno : ENOSPC));
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

// The mirror of writeAt. A zero return means the file ended early and is reported as damage,
// because readFile checked the size first.
void DbfTable::readAt(std::int64_t offset, char* into, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::pread(file_->handle(), into, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("cannot read table " + name() + ": " + std::strerror(errno));
        if (got == 0)
            fail("table " + name() + " is damaged: records counted in its header are missing.");
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
}

// Bytes 1 to 7 go out in one write: the date at 1 to 3 and storedCount() at 4 to 7.
void DbfTable::writeHeaderCount() {
    putToday(header_);
    put32(header_, 4, storedCount());
    writeAt(1, std::string_view(header_).substr(1, 7));
}

// Takes in bytes.size() / recordLength_ whole records and updates deleted_ and every order for
// each one.
void DbfTable::addRecords(std::string_view bytes) {
    const auto from = static_cast<RecNo>(count_);
    records_.append(bytes.data(), bytes.size() / recordLength_);
    count_ = records_.count();
    for (RecNo r = from; r < count_; ++r) {
        deleted_ += recordDeleted(r) ? 1 : 0;
        for (auto& order : orders_)
            order.insert(order.keyOf(recordField(r, order.fieldIndex())), r);
    }
}

// Each order entry is erased using the record's current key before the bytes go, because the key
// is read from them.
void DbfTable::dropRecordsFrom(RecNo from) {
    for (RecNo r = from; r < count_; ++r) {
        deleted_ -= recordDeleted(r) ? 1 : 0;
        for (auto& order : orders_)
            order.erase(order.keyOf(recordField(r, order.fieldIndex())), r);
    }
    records_.truncate(from);
    count_ = from;
}

// Only growth is taken in: a disk count at or below storedCount() changes nothing.
void DbfTable::syncAppendedRecords() {
    // Another program sharing the table may have appended records since it
    // was read; take them in so that a new record does not overwrite them.
    char bytes[4];
    readAt(4, bytes, 4);
    const std::size_t stored = storedCount();
    const std::size_t count = get32(std::string_view(bytes, 4), 0);
    if (count <= stored)
        return;
    // Example: 10 stored records and a disk count of 12, with records 50 long and a 97-byte
    // header, read 100 bytes at offset 97 + 500 = 597.
    std::string added((count - stored) * recordLength_, '\0');
    readAt(static_cast<std::int64_t>(header_.size() + stored * recordLength_), added.data(),
           added.size());
    addRecords(added);
}

void DbfTable::post() {
    requireOpen();
    if (state_ == State::Browse)
        return;
    if (state_ == State::Insert) {
        // During a batch this happens once, at commitBatch, not at each insert.
        if (mode_ == OpenMode::Shared && !batchStart_)
            syncAppendedRecords();
        // The new record's number is count_, counted after any records just taken in.
        const auto r = static_cast<RecNo>(count_);
        if (!batchStart_) {
            // The record (and the end mark) first, then the count that makes it part of the table.
            buffer_ += fileEnd;
            writeAt(static_cast<std::int64_t>(header_.size() + r * recordLength_), buffer_);
            buffer_.pop_back();
        }
        // In a batch the record exists only in memory until commitBatch.
        records_.append(buffer_.data(), 1);
        ++count_;
        if (!batchStart_)
            writeHeaderCount();
        for (auto& order : orders_)
            order.insert(order.keyOf(recordField(r, order.fieldIndex())), r);
        current_ = r;
        eof_ = false;
    } else {
        const RecNo r = current_;
        // A record not yet stored is changed in memory only, and no count is written for it.
        const bool stored = r < storedCount();
        // the fields only: the deletion flag is not the editor's to change
        if (stored)
            writeAt(static_cast<std::int64_t>(header_.size() + r * recordLength_ + 1),
                    std::string_view(buffer_).substr(1));
        for (auto& order : orders_) {
            // The old key comes from the record in memory and the new one from the buffer. An
            // entry is moved only when the key changes, so an unchanged key keeps its place.
            std::string before = order.keyOf(recordField(r, order.fieldIndex()));
            std::string after = order.keyOf(std::string_view(buffer_).substr(
                offsets_[order.fieldIndex()],
                static_cast<std::size_t>(fields_[order.fieldIndex()].width)));
            if (before != after) {
                order.erase(before, r);
                order.insert(std::move(after), r);
            }
        }
        // Byte 0 is left alone in memory too, so a deletion made during the edit holds.
        std::memcpy(records_.at(r) + 1, buffer_.data() + 1, recordLength_ - 1);
        if (stored)
            writeHeaderCount();
    }
    state_ = State::Browse;
    buffer_.clear();
}

// A pending insert is simply dropped. A pending edit is dropped too, not posted, before the
// current record is marked.
void DbfTable::deleteRecord() {
    requireWritable();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    const RecNo r = recordNumber();
    if (!recordDeleted(r)) {
        // Outside a batch the mark is written at once. In a batch, marks on records from before
        // the batch are listed for commitBatch; the batch's own records carry the mark in their
        // bytes when they are written.
        if (!batchStart_)
            writeAt(static_cast<std::int64_t>(header_.size() + r * recordLength_), "*");
        else if (r < *batchStart_)
            batchDeletions_.push_back(r);
        *records_.at(r) = '*';
        ++deleted_;
        if (!batchStart_)
            writeHeaderCount();
    }
    // Moves on to the next record in the current order and scope. The key is unchanged by
    // deletion, so advanceFrom still finds the entry.
    advanceFrom(r);
}

void DbfTable::recall() {
    requireWritable();
    // Refused during a batch, since a recall there would conflict with the listed deletion marks.
    requireNoBatch("recall a record");
    cancel();
    const RecNo r = recordNumber();
    if (!recordDeleted(r))
        return;
    // Only a deleted record gets here: the blank flag, then the header count, as in deleteRecord.
    writeAt(static_cast<std::int64_t>(header_.size() + r * recordLength_), " ");
    *records_.at(r) = ' ';
    --deleted_;
    writeHeaderCount();
}

// Batches ------------------------------------------------------------------

void DbfTable::requireNoBatch(const char* operation) const {
    if (batchStart_)
        fail("table " + name() + " cannot " + operation + " while a batch of changes is open.");
}

// Records appended from now on stay in memory; batchStart_ holds the number of the first one.
void DbfTable::beginBatch(std::size_t expected) {
    requireWritable();
    requireNoBatch("begin a batch");
    // an edit is written now; a record being inserted joins the batch
    if (state_ == State::Edit)
        post();
    // Room for the expected records is asked for ahead of time.
    records_.expect(count_ + expected);
    batchStart_ = count_;
    batchDeletions_.clear();
}

// Drops the records the batch appended and clears the deletion marks it made on older records;
// neither reached the file. A cursor on a dropped record goes to eof.
void DbfTable::abandonBatch() {
    requireOpen();
    cancel();
    if (!batchStart_)
        return;
    const auto start = static_cast<RecNo>(*batchStart_);
    dropRecordsFrom(start);
    for (const RecNo r : batchDeletions_) {
        *records_.at(r) = ' ';
        --deleted_;
    }
    batchStart_.reset();
    batchDeletions_.clear();
    if (!eof_ && current_ >= start)
        eof_ = true;
}

// Writes the batch in a fixed order: the new records and the end mark, then the header count, then
// the deletion marks. A failure before the count rolls everything back; a failure among the marks
// keeps what was written before it.
void DbfTable::commitBatch() {
    requireOpen();
    checkBrowse();
    if (!batchStart_)
        fail("table " + name() + " has no batch of changes to write.");
    std::optional<RecNo> newRecordsFrom; // where the batch's new records were written
    try {
        auto start = static_cast<RecNo>(*batchStart_);
        // If another program has appended since the batch began, its records take the numbers
        // after the stored ones. The batch's own records are copied out, dropped, and added again
        // after them. Example: start 10, a disk count of 13 and 5 own records give theirs 10 to 12
        // and ours 13 to 17; a cursor on 11 moves to 14.
        if (mode_ == OpenMode::Shared) {
            // Records another program appended go first; the batch's own follow them.
            char bytes[4];
            readAt(4, bytes, 4);
            if (get32(std::string_view(bytes, 4), 0) > start) {
                const std::string own = records_.copy(start, count_);
                const bool currentIsOwn = !eof_ && current_ >= start;
                // Computed even when the cursor is not on the batch's own records; it is used only
                // when it is.
                const RecNo currentOffset = current_ - start;
                dropRecordsFrom(start);
                syncAppendedRecords();
                start = static_cast<RecNo>(count_);
                batchStart_ = count_;
                addRecords(own);
                if (currentIsOwn)
                    current_ = start + currentOffset;
            }
        }
        if (count_ > start) {
            // The new records in a few large writes, and the end mark...
            newRecordsFrom = start;
            auto at = static_cast<std::int64_t>(header_.size() + start * recordLength_);
            records_.forPieces(start, count_, [&](const char* data, std::size_t size) {
                writeAt(at, std::string_view(data, size));
                at += static_cast<std::int64_t>(size);
            });
            writeAt(at, std::string_view(&fileEnd, 1));
        }
        // ...then the count that makes them part of the table.
        batchStart_.reset();
        try {
            writeHeaderCount();
        } catch (...) {
            batchStart_ = start;
            throw;
        }
    } catch (...) {
        // the new records the count never took in give their room back (a
        // full disk stays no fuller than before)
        if (newRecordsFrom) {
            const auto end = static_cast<off_t>(header_.size() + *newRecordsFrom * recordLength_);
            if (::ftruncate(file_->handle(), end + 1) == 0) {
                [[maybe_unused]] const ssize_t marked = ::pwrite(file_->handle(), &fileEnd, 1, end);
            }
        }
        // Rolls the records and marks back in memory to match the file before rethrowing.
        abandonBatch();
        throw;
    }
    // Only now the deletion marks: every new record is in the table first.
    std::vector<RecNo> marks = std::move(batchDeletions_);
    batchDeletions_.clear();
    std::sort(marks.begin(), marks.end());
    for (std::size_t i = 0; i < marks.size();) {
        // a run of neighbouring records is written whole: they are deleted,
        // and one write of their bytes costs less than a write a mark
        std::size_t j = i + 1;
        while (j < marks.size() && marks[j] == marks[j - 1] + 1)
            ++j;
        auto at = static_cast<std::int64_t>(header_.size() + marks[i] * recordLength_);
        try {
            // Whole records go out from memory, flag byte included, from the first of the run to
            // one past the last.
            records_.forPieces(marks[i], marks[j - 1] + std::size_t{1},
                               [&](const char* data, std::size_t size) {
                                   writeAt(at, std::string_view(data, size));
                                   at += static_cast<std::int64_t>(size);
                               });
        } catch (...) {
            // the marks not written are not made in memory either
            for (std::size_t k = i; k < marks.size(); ++k) {
                *records_.at(marks[k]) = ' ';
                --deleted_;
            }
            throw;
        }
        i = j;
    }
}

// Fields -------------------------------------------------------------------

const std::string& DbfTable::fieldName(std::size_t index) const {
    requireOpen();
    // The index is zero-based; the message shows it plus one.
    if (index >= fields_.size())
        fail("table " + name() + " has no field " + std::to_string(index + 1) + ".");
    return fields_[index].name;
}

// Does not call requireOpen. On a closed table the map is empty, so the result is nullopt.
std::optional<std::size_t> DbfTable::fieldIndex(std::string_view fieldName) const {
    const std::size_t field = findField(fieldName);
    if (field == noField)
        return std::nullopt;
    return field;
}

// A small cache keyed by the address and length of the caller's text, so a name passed again and
// again from the same place skips the map. A hit is confirmed against the stored name, because the
// same address can hold other text later.
std::size_t DbfTable::findField(std::string_view fieldName) const {
    const auto where = reinterpret_cast<std::uintptr_t>(fieldName.data());
    // The text's address is multiplied and shifted to choose a slot.
    NameSlot& slot = recentNames_[(where * 0x9E3779B97F4A7C15ull >> 55) % recentNames_.size()];
    if (slot.text == fieldName.data() && slot.size == fieldName.size() &&
        slot.field < fields_.size() && fields_[slot.field].name == fieldName)
        return slot.field;
    // names are stored in capitals, as programs usually spell them: those
    // are found without a copy
    auto it = byName_.find(fieldName);
    // A second search uses an upper-cased copy, for names not spelled in capitals.
    if (it == byName_.end())
        it = byName_.find(UpperAscii(fieldName));
    if (it == byName_.end())
        return noField;
    // Only names that were found are cached.
    slot = {fieldName.data(), fieldName.size(), it->second};
    return it->second;
}

std::size_t DbfTable::fieldAt(std::string_view fieldName) const {
    requireOpen();
    const std::size_t field = findField(fieldName);
    if (field == noField)
        fail("table " + name() + " has no field " + std::string(fieldName) + ".");
    return field;
}

std::string_view DbfTable::fieldBytes(std::size_t field) const {
    // While editing or inserting, reads come from the buffer, so values set but not yet posted are
    // seen.
    if (state_ != State::Browse)
        return std::string_view(buffer_).substr(offsets_[field],
                                                static_cast<std::size_t>(fields_[field].width));
    return recordField(recordNumber(), field);
}

void DbfTable::putField(std::size_t field, std::string_view bytes) {
    // bytes must be exactly the field's width, or the buffer would change length and shift the
    // fields after it.
    buffer_.replace(offsets_[field], static_cast<std::size_t>(fields_[field].width), bytes);
}

std::string DbfTable::text(std::string_view field) const {
    return textAt(fieldAt(field));
}
double DbfTable::number(std::string_view field) const {
    return numberAt(fieldAt(field));
}
long long DbfTable::integer(std::string_view field) const {
    return integerAt(fieldAt(field));
}
int DbfTable::date(std::string_view field) const {
    return dateAt(fieldAt(field));
}
bool DbfTable::logical(std::string_view field) const {
    return logicalAt(fieldAt(field));
}
bool DbfTable::isEmpty(std::string_view field) const {
    return isEmptyAt(fieldAt(field));
}

std::size_t DbfTable::fieldPosition(std::string_view field) const {
    return fieldAt(field);
}

void DbfTable::requireField(std::size_t f) const {
    requireOpen();
    if (f >= fields_.size())
        fail("table " + name() + " has no field " + std::to_string(f + 1) + ".");
}

// A character field loses only its trailing blanks and is converted from code page 1252; other
// types are trimmed on both sides and returned as stored.
std::string DbfTable::textAt(std::size_t f) const {
    requireField(f);
    const std::string_view bytes = fieldBytes(f);
    if (fields_[f].type == 'C')
        return fromCp1252(trimmedRight(bytes));
    return std::string(trimmed(bytes));
}

double DbfTable::numberAt(std::size_t f) const {
    requireField(f);
    if (fields_[f].type != 'N')
        fail("field " + fields_[f].name + " of " + name() + " is not numeric.");
    const std::string_view bytes = fieldBytes(f);
    const auto value = parseFieldNumber(bytes);
    if (value && std::isfinite(*value))
        return *value;
    // A blank field reads as 0. Any other text that is not a finite number fails.
    if (trimmed(bytes).empty())
        return 0;
    fail("field " + fields_[f].name + " of " + name() + " holds no number: '" +
         std::string(trimmed(bytes)) + "'.");
}

long long DbfTable::integerAt(std::size_t f) const {
    requireField(f);
    if (fields_[f].type != 'N')
        fail("field " + fields_[f].name + " of " + name() + " is not numeric.");
    // Whole numbers are read digit by digit, beyond the precision of a double.
    const std::string_view digits = trimmed(fieldBytes(f));
    if (digits.empty())
        return 0;
    long long whole = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (error == std::errc() && end == digits.data() + digits.size())
        return whole;
    const double value = numberAt(f);
    const double rounded = std::nearbyint(value);
    // Values larger in magnitude than 9.2e18 are refused before the cast to long long.
    if (std::fabs(rounded) > 9.2e18)
        fail("field " + fields_[f].name + " of " + name() + " is too large for an integer.");
    return static_cast<long long>(rounded);
}

int DbfTable::dateAt(std::size_t f) const {
    requireField(f);
    if (fields_[f].type != 'D')
        fail("field " + fields_[f].name + " of " + name() + " is not a date.");
    return dayNumberOfText(fieldBytes(f));
}

bool DbfTable::logicalAt(std::size_t f) const {
    requireField(f);
    if (fields_[f].type != 'L')
        fail("field " + fields_[f].name + " of " + name() + " is not logical.");
    // T, t, Y and y read as true; anything else, a blank included, reads as false.
    const char c = fieldBytes(f)[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

bool DbfTable::isEmptyAt(std::size_t f) const {
    requireField(f);
    const std::string_view bytes = fieldBytes(f);
    // A field of blanks or zero bytes counts as empty, whatever its type.
    return bytes.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos;
}

// Fails unless an edit or insert is open and the named field has the given type.
std::size_t DbfTable::editableField(std::string_view field, char type, const char* what) {
    requireEditing();
    const std::size_t f = fieldAt(field);
    if (fields_[f].type != type)
        fail("field " + fields_[f].name + " of " + name() + " is not " + what + ".");
    return f;
}

void DbfTable::setText(std::string_view field, std::string_view value) {
    const std::size_t f = editableField(field, 'C', "a character field");
    const std::string bytes = toCp1252(value);
    const auto width = static_cast<std::size_t>(fields_[f].width);
    // The converted bytes are cut to the width, possibly in the middle of a character, or padded
    // with blanks on the right.
    const std::size_t size = std::min(bytes.size(), width);
    char* out = fieldInBuffer(f);
    std::memcpy(out, bytes.data(), size);
    std::memset(out + size, ' ', width - size);
}

void DbfTable::setNumber(std::string_view field, double value) {
    const std::size_t f = editableField(field, 'N', "numeric");
    const FieldDef& def = fields_[f];
    // formatNumberField leaves the buffer untouched when the value does not fit, so the field
    // keeps its old text.
    if (!formatNumberField(value, def.width, def.decimals, fieldInBuffer(f)))
        fail("the value " + numberText(value) + " does not fit field " + describeField(def) +
             " of " + name() + ".");
}

void DbfTable::setInteger(std::string_view field, long long value) {
    const std::size_t f = editableField(field, 'N', "numeric");
    const FieldDef& def = fields_[f];
    if (!formatIntegerField(value, def.width, def.decimals, fieldInBuffer(f)))
        fail("the value " + std::to_string(value) + " does not fit field " + describeField(def) +
             " of " + name() + ".");
}

void DbfTable::setDate(std::string_view field, int dayNumber) {
    const std::size_t f = editableField(field, 'D', "a date");
    // BadDate clears the field to eight blanks.
    if (dayNumber == BadDate) {
        putField(f, "        ");
        return;
    }
    if (!writeDateText(dayNumber, fieldInBuffer(f)))
        fail("day number " + std::to_string(dayNumber) + " is not a date field " + fields_[f].name +
             " of " + name() + " can hold.");
}

void DbfTable::setLogical(std::string_view field, bool value) {
    requireEditing();
    const std::size_t f = fieldAt(field);
    if (fields_[f].type != 'L')
        fail("field " + fields_[f].name + " of " + name() + " is not logical.");
    // Stored as T or F, which logicalAt reads back.
    putField(f, value ? "T" : "F");
}

void DbfTable::clearField(std::string_view field) {
    requireEditing();
    const std::size_t f = fieldAt(field);
    // Fills the field with blanks, whatever its type.
    putField(f, std::string(static_cast<std::size_t>(fields_[f].width), ' '));
}

// A linear scan in file order that ignores the active order and scope. It matches trimmed field
// bytes exactly, case included; character values are converted to code page 1252 first.
bool DbfTable::locate(std::string_view field, std::string_view value) {
    requireOpen();
    checkBrowse();
    const std::size_t f = fieldAt(field);
    const std::string wanted =
        fields_[f].type == 'C' ? toCp1252(trimmed(value)) : std::string(trimmed(value));
    for (RecNo r = 0; r < count_; ++r)
        if (!recordDeleted(r) && trimmed(recordField(r, f)) == wanted) {
            current_ = r;
            eof_ = false;
            return true;
        }
    eof_ = true;
    return false;
}

// Index orders -------------------------------------------------------------

std::filesystem::path DbfTable::indexPath() const {
    requireOpen();
    // The stem is lower-cased and ".nsx" added.
    std::string base = path_.stem().string();
    for (auto& c : base)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string wanted = base + ".nsx";
    const std::filesystem::path folder = path_.parent_path();
    std::error_code error;
    // A file with that name in any case is taken; a folder that cannot be read gives no entries,
    // and the lower-case name is returned.
    for (const auto& entry : std::filesystem::directory_iterator(
             folder.empty() ? std::filesystem::path(".") : folder, error))
        if (equalNoCase(entry.path().filename().string(), wanted))
            return entry.path();
    return folder / wanted;
}

// progress_ is called only when the whole percent changes; 250 done of 1000 gives 25. A total of 0
// counts as 100.
void DbfTable::reportProgress(std::size_t done, std::size_t total, int& last) const {
    if (!progress_)
        return;
    const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
    if (percent != last) {
        last = percent;
        progress_(percent);
    }
}

// Every record gets an entry, deleted ones included; readers skip those through their flags.
void DbfTable::buildOrder(IndexOrder& order) {
    order.clear();
    int last = -1;
    reportProgress(0, count_, last);
    // the keys are sorted in a list and the order made from it at once,
    // cheaper than inserting them one by one
    std::vector<IndexOrder::Entry> entries;
    entries.reserve(count_);
    for (RecNo r = 0; r < count_; ++r) {
        entries.emplace_back(order.keyOf(recordField(r, order.fieldIndex())), r);
        reportProgress(r + 1, count_, last);
    }
    order.assign(std::move(entries));
    reportProgress(count_, count_, last);
}

// A table without an index file simply has no orders. A tag that names a missing field fails the
// whole open.
void DbfTable::loadIndexes() {
    const std::filesystem::path index = indexPath();
    std::error_code error;
    if (!std::filesystem::exists(index, error))
        return;
    for (const auto& tag : readIndexFile(index)) {
        const auto key = parseKeyExpression(tag.expression);
        const auto field = key ? fieldIndex(key->field) : std::nullopt;
        if (!field)
            fail("index file " + index.string() + " names a field " + name() + " does not have. " +
                 RepairIndexes);
        // Unlike makeOrder, no field type is checked here.
        orders_.emplace_back(tag, *field, key->upper);
        buildOrder(orders_.back());
    }
}

std::vector<std::string> DbfTable::tagNames() const {
    std::vector<std::string> names;
    for (const auto& order : orders_)
        names.push_back(order.tag().name);
    return names;
}

// Keys are limited to character and date fields; the tag name is upper-cased, the expression kept
// as given.
IndexOrder DbfTable::makeOrder(const TagDef& tag) {
    if (!isFieldName(tag.name))
        fail("the tag name '" + tag.name + "' is not a name of 1 to 10 letters and digits.");
    const auto key = parseKeyExpression(tag.expression);
    if (!key)
        fail("the index expression '" + tag.expression +
             "' is neither a field nor UPPER of a field.");
    const std::size_t field = fieldAt(key->field);
    if (fields_[field].type != 'C' && fields_[field].type != 'D')
        fail("field " + fields_[field].name + " of " + name() +
             " is neither character nor date, and cannot be a key.");
    IndexOrder order(TagDef{UpperAscii(tag.name), tag.expression}, field, key->upper);
    buildOrder(order);
    return order;
}

// Replaces all tags. Every order is built before the index file is written, so a failing tag
// leaves both the old orders and the file as they were.
void DbfTable::setTags(const std::vector<TagDef>& tags) {
    requireWritable();
    checkBrowse();
    requireNoBatch("be indexed");
    std::vector<IndexOrder> orders;
    std::vector<TagDef> written;
    // each tag's share of the progress
    const std::function<void(int)> progress = progress_;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        // Tag i of n reports (100 * i + percent) / n: the second of four tags at 50 percent
        // reports 37. The lambda refers to local names, so progress_ is restored before the
        // function returns or throws.
        if (progress)
            progress_ = [&, i](int percent) {
                progress(
                    static_cast<int>((100 * i + static_cast<std::size_t>(percent)) / tags.size()));
            };
        try {
            orders.push_back(makeOrder(tags[i]));
        } catch (...) {
            progress_ = progress;
            throw;
        }
        written.push_back(orders.back().tag());
    }
    progress_ = progress;
    writeIndexFile(indexPath(), written);
    orders_ = std::move(orders);
    // The old active index and scope referred to the replaced orders, so both are reset.
    active_ = -1;
    scope_.reset();
}

// Needs the table open exclusively. A tag with the same name replaces its order; otherwise the
// order is appended. The index file is then rewritten with every tag.
void DbfTable::addTag(const TagDef& tag) {
    requireExclusive("index it");
    checkBrowse();
    requireNoBatch("be indexed");
    IndexOrder order = makeOrder(tag);
    auto same = std::find_if(orders_.begin(), orders_.end(),
                             [&](const IndexOrder& o) { return o.tag().name == order.tag().name; });
    if (same != orders_.end())
        *same = std::move(order);
    else
        orders_.push_back(std::move(order));
    std::vector<TagDef> tags;
    for (const auto& o : orders_)
        tags.push_back(o.tag());
    writeIndexFile(indexPath(), tags);
}

void DbfTable::closeIndexes() {
    requireOpen();
    orders_.clear();
    active_ = -1;
    scope_.reset();
}

// Closes the orders before removing the file. A file that is not there is not reported as an
// error.
void DbfTable::deleteIndexFile() {
    requireExclusive("delete its index file");
    const std::filesystem::path index = indexPath();
    closeIndexes();
    std::error_code error;
    std::filesystem::remove(index, error);
    if (error)
        fail("cannot delete index file " + index.string() + ": " + error.message());
}

IndexOrder* DbfTable::activeOrder() {
    // -1 stands for no order, which means file order.
    return active_ >= 0 ? &orders_[static_cast<std::size_t>(active_)] : nullptr;
}

const IndexOrder* DbfTable::activeOrder() const {
    return active_ >= 0 ? &orders_[static_cast<std::size_t>(active_)] : nullptr;
}

// Tag names match regardless of case. An unknown tag fails, with the repair advice added.
const IndexOrder& DbfTable::orderOf(std::string_view tag) const {
    requireOpen();
    for (const auto& order : orders_)
        if (equalNoCase(order.tag().name, tag))
            return order;
    fail("table " + name() + " has no index tag " + std::string(tag) + ". " + RepairIndexes);
}

// A blank tag returns to file order. The scope is always cleared; the cursor stays where it is.
void DbfTable::setOrder(std::string_view tag) {
    requireOpen();
    checkBrowse();
    scope_.reset();
    if (trimmed(tag).empty()) {
        active_ = -1;
        return;
    }
    const IndexOrder& order = orderOf(trimmed(tag));
    // The position is found from the order's address within orders_.
    active_ = static_cast<int>(&order - orders_.data());
}

std::string DbfTable::order() const {
    const IndexOrder* order = activeOrder();
    return order ? order->tag().name : std::string();
}

std::string DbfTable::searchKey(const IndexOrder& order, std::string_view text) const {
    // Search text is converted to code page 1252 and turned into a key by the order, just as the
    // stored fields are.
    return order.keyOf(toCp1252(text));
}

// Lands on the first non-deleted entry at or after the key, within the scope. The result is true
// only when that entry's key equals the wanted key; otherwise the cursor is on the next larger
// key, or at eof.
bool DbfTable::seek(std::string_view key) {
    requireOpen();
    checkBrowse();
    const IndexOrder* order = activeOrder();
    if (!order)
        fail("table " + name() + " has no index order selected to seek in.");
    const std::string wanted = searchKey(*order, key);
    settleFrom(order->lowerBound(wanted));
    return !eof_ && order->keyOf(recordField(current_, order->fieldIndex())) == wanted;
}

// first, next and recordCount are then limited to entries whose key equals the scope key; the
// cursor moves to the first of them.
void DbfTable::setScope(std::string_view key) {
    requireOpen();
    checkBrowse();
    const IndexOrder* order = activeOrder();
    if (!order)
        fail("table " + name() + " has no index order selected to limit.");
    scope_ = searchKey(*order, key);
    first();
}

void DbfTable::clearScope() {
    // The cursor stays where it is.
    scope_.reset();
}

// Works on any tag, not only the active one, and returns non-deleted records in key order without
// moving the cursor.
std::vector<RecNo> DbfTable::recordsOfKey(std::string_view tag, std::string_view key) const {
    const IndexOrder& order = orderOf(tag);
    const std::string wanted = searchKey(order, key);
    std::vector<RecNo> found;
    for (auto it = order.lowerBound(wanted); it != order.entries().end() && it->first == wanted;
         ++it)
        if (!recordDeleted(it->second))
            found.push_back(it->second);
    return found;
}

std::size_t DbfTable::countKeyPrefix(std::string_view tag, std::string_view prefix) const {
    const IndexOrder& order = orderOf(tag);
    const std::string wanted = searchKey(order, prefix);
    std::size_t n = 0;
    // Entries are read from the first key at or after the prefix while each key still starts with
    // it.
    for (auto it = order.lowerBound(wanted);
         it != order.entries().end() && it->first.starts_with(wanted); ++it)
        n += recordDeleted(it->second) ? 0 : 1;
    return n;
}

std::vector<std::string> DbfTable::keysWithPrefix(std::string_view tag,
                                                  std::string_view prefix) const {
    const IndexOrder& order = orderOf(tag);
    const std::string wanted = searchKey(order, prefix);
    std::vector<std::string> keys;
    for (auto it = order.lowerBound(wanted);
         it != order.entries().end() && it->first.starts_with(wanted); ++it)
        if (!recordDeleted(it->second))
            keys.push_back(fromCp1252(it->first));
    return keys;
}

// Reads the stored record directly, even a deleted one, and ignores any edit buffer.
std::string DbfTable::textOf(RecNo record, std::string_view field) const {
    requireOpen();
    if (record >= count_)
        fail("record " + std::to_string(record + 1) + " of " + name() + " does not exist.");
    const std::size_t f = fieldAt(field);
    const std::string_view bytes = recordField(record, f);
    if (fields_[f].type == 'C')
        return fromCp1252(trimmedRight(bytes));
    return std::string(trimmed(bytes));
}

// Pack ---------------------------------------------------------------------

void DbfTable::pack() {
    requireWritable();
    checkBrowse();
    requireNoBatch("be packed");
    const std::size_t kept = count_ - deleted_;
    // A copy with the new count and date; header_ is replaced only after the rename.
    std::string header = header_;
    putToday(header);
    put32(header, 4, kept);

    // The table is written anew beside the old one and renamed over it at
    // the end: the old table stays whole until then.
    std::optional<AtomicFileWriter> out;
    // Turns a writer error into a packing error for this table.
    const auto cannot = [&](const EQuorvantError& e) {
        fail("cannot pack table " + name() + ": " + e.what());
    };
    try {
        out.emplace(path_);
        out->write(header);
    } catch (const EQuorvantError& e) {
        cannot(e);
    }
    // The kept records go out in runs of neighbours, one write a run; a run
    // is cut now and then so that progress is reported on the way.
    constexpr std::size_t longestRun = 1024;
    int last = -1;
    std::size_t written = 0;
    for (RecNo r = 0; r < count_;) {
        if (recordDeleted(r)) {
            ++r;
            continue;
        }
        std::size_t run = 1;
        // Example: records 0 to 2 kept, 3 deleted and 4 kept give the runs 0 to 2 and 4 alone.
        while (run < longestRun && r + run < count_ && !recordDeleted(static_cast<RecNo>(r + run)))
            ++run;
        try {
            records_.forPieces(r, r + run, [&](const char* data, std::size_t bytes) {
                out->write(std::string_view(data, bytes));
            });
        } catch (const EQuorvantError& e) {
            cannot(e);
        }
        written += run;
        r += static_cast<RecNo>(run);
        reportProgress(written, kept, last);
    }
    // The new table replaces the old one only here, by a rename.
    try {
        out->write(std::string_view(&fileEnd, 1));
        out->commit();
    } catch (const EQuorvantError& e) {
        cannot(e);
    }

    // The lock was held on the replaced file; take it on the new one.
    file_.reset();
    auto file = std::make_unique<QFile>(qtPath(path_));
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
        !lockFile(file->handle(), mode_)) {
        close();
        fail("table " + name() + " was packed but could not be opened again.");
    }
    file_ = std::move(file);
    header_ = std::move(header);
    // The kept records close up in memory as they did in the file; the
    // orders keep their entries with the new numbers, which keep the order.
    std::vector<RecNo> renumbered(count_, IndexOrder::removed);
    RecNo next = 0;
    for (RecNo r = 0; r < count_; ++r) {
        if (recordDeleted(r))
            continue;
        if (next != r)
            std::memmove(records_.at(next), records_.at(r), recordLength_);
        renumbered[r] = next++;
    }
    records_.truncate(kept);
    count_ = kept;
    deleted_ = 0;
    for (auto& order : orders_)
        order.renumber(renumbered);
    // The cursor goes to the first record, since the old numbers no longer hold.
    first();
}

} // namespace quorvant::dbase
