/*
 * Checks the table class against the bytes of its files. It covers creation and appends, refused
 * field lists and values, and typed reads after reopening. It also covers append, edit, post and
 * cancel, deletion flags, locks between open instances and pack, plus damaged and write-protected
 * files. Batches that hold writes until commit, and reads by field position, are tested as well.
 * Most tests use SampleTable, whose five fields give a 193-byte header and 38-byte records, and
 * compare raw files with fileBytes. Faults from file_faults show what a failed pack or commit
 * leaves behind.
 */
#include "dbase_test_support.h"

#include "core/foundation/errors.h"
#include "storage/dbase/dbf_date.h"

#include <gtest/gtest.h>

using namespace quorvant;
using namespace quorvant::dbase;
using dbase_test::batchWithFailingCommit;
using dbase_test::fileBytes;
using dbase_test::names;
using dbase_test::SampleTable;
using Mode = DbfTable::OpenMode;

namespace {
// The cast yields 0 to 255, so bytes at 0x80 and above compare as positive numbers and not as
// negative chars.
unsigned byteAt(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}
} // namespace

// The dBASE III layout: a 32-byte header, 32 bytes per field, 0x0D, the
// records (a deletion flag and the fields), and 0x1A at the end.
TEST(DbfTable, CreatesADbaseIIIFile) {
    SampleTable s;
    std::string bytes = fileBytes(s.path);
    // 32 + 160 + 1 = 193 bytes: the header, five field descriptors and the 0x0D that ends them.
    const std::size_t headerLength = 32 + 5 * 32 + 1;
    // The deletion flag and the five field widths: 1 + 10 + 11 + 7 + 8 + 1 = 38.
    const std::size_t recordLength = 1 + 10 + 11 + 7 + 8 + 1;
    // An empty table is its header plus the 0x1A end mark: 194 bytes.
    ASSERT_EQ(bytes.size(), headerLength + 1);
    EXPECT_EQ(byteAt(bytes, 0), 0x03u);                  // dBASE III, no memo
    EXPECT_EQ(byteAt(bytes, 29), 0x03u);                 // language: Windows ANSI 1252
    EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')); // no records
    // Two bytes with the low byte first: 193 is 0xC1, 0x00.
    EXPECT_EQ(byteAt(bytes, 8) | byteAt(bytes, 9) << 8, headerLength);
    EXPECT_EQ(byteAt(bytes, 10) | byteAt(bytes, 11) << 8, recordLength);
    // Each descriptor holds the name padded with zero bytes to 11, the type at offset 11, the
    // width at 16 and the decimals at 17.
    EXPECT_EQ(bytes.substr(32, 11), std::string("NAME\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(bytes[32 + 11], 'C');
    EXPECT_EQ(byteAt(bytes, 32 + 16), 10u);
    EXPECT_EQ(bytes.substr(64, 7), std::string("AMOUNT\0", 7));
    EXPECT_EQ(bytes[64 + 11], 'N');
    EXPECT_EQ(byteAt(bytes, 64 + 16), 11u);
    EXPECT_EQ(byteAt(bytes, 64 + 17), 2u);
    EXPECT_EQ(bytes[headerLength - 1], '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');

    DbfTable t;
    t.open(s.path, Mode::Shared);
    t.append();
    t.setText("NAME", "Zo\u00EB \u20AC and more text");
    t.setNumber("AMOUNT", 1234.5);
    t.setNumber("RATE", 12.5);
    t.setDate("WHEN", dayNumberOf(2000, 3, 1));
    t.setLogical("OK", true);
    t.post();
    bytes = fileBytes(s.path);
    ASSERT_EQ(bytes.size(), headerLength + recordLength + 1);
    EXPECT_EQ(byteAt(bytes, 4), 1u);
    // A blank deletion flag comes first. Then the name in code page 1252 cut to 10 characters, and
    // 1234.5 right-aligned in 11 columns with 2 decimals. Then 12.5 as "12.5000" filling 7
    // columns, the date as year, month and day digits, and T for true.
    EXPECT_EQ(bytes.substr(headerLength, recordLength), " Zo\xEB \x80"
                                                        " and     1234.5012.500020000301T");
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST(DbfTable, RefusesFieldListsDbaseCannotHold) {
    QTemporaryDir dir;
    const std::filesystem::path path = dir.path().toStdString() + "/t.dbf";
    // Refused in turn: no fields, a character field of 255, an 11-letter name and a name starting
    // with a digit. Also N 5.4, where one digit, the point and four decimals need 6. Then a
    // numeric of 21, a date not 8 wide, a memo field, and two names equal but for case.
    const std::vector<std::vector<FieldDef>> bad{
        {},
        {{"NAME", 'C', 255, 0}},
        {{"TOOLONGNAME", 'C', 5, 0}},
        {{"1ST", 'C', 5, 0}},
        {{"X", 'N', 5, 4}}, // no room for the point
        {{"X", 'N', 21, 0}},
        {{"X", 'D', 6, 0}},
        {{"X", 'M', 10, 0}},
        {{"X", 'C', 5, 0}, {"x", 'C', 5, 0}},
    };
    for (const auto& fields : bad) {
        EXPECT_THROW(DbfTable::create(path, fields), EQuorvantError);
        // A refused create leaves no file behind.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    DbfTable::create(path, {{"X", 'C', 5, 0}});
    EXPECT_THROW(DbfTable::create(path, {{"X", 'C', 5, 0}}), EQuorvantError); // exists
}

TEST(DbfTable, TypedValuesReadBackAfterReopening) {
    SampleTable s;
    {
        DbfTable t;
        t.open(s.path, Mode::Exclusive);
        t.append();
        t.setText("NAME", "Caf\u00E9 de la Gare"); // cut to 10 characters
        t.setNumber("AMOUNT", -99999.99);
        t.setNumber("RATE", 12.5);
        t.setDate("WHEN", dayNumberOf(2024, 2, 29));
        t.setLogical("OK", true);
        t.post();
        t.append(); // left blank
        t.post();
    }
    DbfTable t;
    t.open(s.path, Mode::Shared);
    ASSERT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(t.fieldCount(), 5u);
    EXPECT_EQ(t.fieldName(3), "WHEN");
    EXPECT_EQ(t.fieldIndex("rate"), 2u);
    EXPECT_EQ(t.text("NAME"), "Caf\u00E9 de la");
    // -99999.99 takes 9 of AMOUNT's 11 columns, so it reads back unchanged.
    EXPECT_EQ(t.number("AMOUNT"), -99999.99);
    EXPECT_EQ(t.integer("RATE"), 12); // halves to even
    EXPECT_EQ(t.number("RATE"), 12.5);
    EXPECT_EQ(t.text("RATE"), "12.5000");
    EXPECT_EQ(t.date("WHEN"), dayNumberOf(2024, 2, 29));
    EXPECT_TRUE(t.logical("OK"));
    EXPECT_FALSE(t.isEmpty("WHEN"));
    t.next();
    // The record appended and posted with nothing set is empty in every field.
    EXPECT_TRUE(t.isEmpty("NAME") && t.isEmpty("AMOUNT") && t.isEmpty("WHEN") && t.isEmpty("OK"));
    // Empty fields read as the zero value of their type: no text, 0, BadDate and false.
    EXPECT_EQ(t.text("NAME"), "");
    EXPECT_EQ(t.number("AMOUNT"), 0);
    EXPECT_EQ(t.date("WHEN"), BadDate);
    EXPECT_FALSE(t.logical("OK"));
    t.next();
    EXPECT_TRUE(t.eof());
    // At the end of the table there is no current record to read.
    EXPECT_THROW(t.text("NAME"), EQuorvantError);
}

TEST(DbfTable, RefusedWritesChangeNothing) {
    SampleTable s;
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    EXPECT_THROW(t.setText("NAME", "x"), EQuorvantError); // not editing
    t.append();
    t.setNumber("RATE", 3.25);
    t.setDate("WHEN", dayNumberOf(2001, 1, 1));
    try {
        t.setNumber("RATE", 12.345678);
        FAIL() << "12.345678 does not fit N 7.5";
    } catch (const EQuorvantError& e) {
        EXPECT_STREQ(e.what(), "The value 12.345678 does not fit field RATE N 7.5 of Sample.dbf.");
    }
    // 1e12 with two decimals needs 16 columns, and AMOUNT has 11.
    EXPECT_THROW(t.setNumber("AMOUNT", 1e12), EQuorvantError);
    // A negative day number is refused, not stored.
    EXPECT_THROW(t.setDate("WHEN", -5), EQuorvantError);
    EXPECT_THROW(t.setText("AMOUNT", "1"), EQuorvantError); // typed fields take typed values
    EXPECT_THROW(t.setLogical("NAME", true), EQuorvantError);
    EXPECT_THROW(t.setText("NOSUCH", "x"), EQuorvantError);
    // Every refused write left the values set before it in place.
    EXPECT_EQ(t.number("RATE"), 3.25);
    EXPECT_EQ(t.date("WHEN"), dayNumberOf(2001, 1, 1));
    // Setting BadDate empties the field and is not refused.
    t.setDate("WHEN", BadDate);
    EXPECT_TRUE(t.isEmpty("WHEN"));
}

TEST(DbfTable, EditPostCancelAndMovingWhileEditing) {
    SampleTable s;
    s.fill({"a", "b"});
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    t.append();
    t.setText("NAME", "dropped");
    // Cancelling an append drops the new record, and the two filled ones stay.
    t.cancel();
    EXPECT_EQ(t.recordCount(), 2u);
    t.first();
    t.edit();
    t.setText("NAME", "A");
    EXPECT_EQ(t.state(), DbfTable::State::Edit);
    t.cancel();
    // Cancel brings back the stored value of the record being edited.
    EXPECT_EQ(t.text("NAME"), "a");
    t.edit();
    t.setText("NAME", "A");
    t.next(); // moving posts the edit
    EXPECT_EQ(t.state(), DbfTable::State::Browse);
    EXPECT_EQ(t.text("NAME"), "b");
    t.append();
    t.setText("NAME", "c");
    t.post();
    EXPECT_EQ(t.text("NAME"), "c"); // the new record is current
    // Records count from 0, so the third record is number 2.
    EXPECT_EQ(t.recordNumber(), 2u);
    t.close();
    t.open(s.path, Mode::Shared);
    EXPECT_EQ(names(t), (std::vector<std::string>{"A", "b", "c"}));
}

TEST(DbfTable, DeletedRecordsAreHidden) {
    SampleTable s;
    s.fill({"a", "b", "c", "d"});
    DbfTable t;
    t.open(s.path, Mode::Shared);
    t.next();
    t.deleteRecord(); // b; moves on to c
    EXPECT_EQ(t.text("NAME"), "c");
    t.next();
    t.deleteRecord(); // d, the last: end of table
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(names(t), (std::vector<std::string>{"a", "c"}));
    // recordCount leaves out deleted records, while physicalRecordCount counts every stored one.
    EXPECT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(t.physicalRecordCount(), 4u);
    // locate passes over deleted records and compares trimmed values, so " c " finds c.
    EXPECT_FALSE(t.locate("NAME", "b"));
    EXPECT_TRUE(t.locate("NAME", " c "));
    t.append();
    t.deleteRecord(); // while inserting: the new record is dropped
    EXPECT_EQ(t.physicalRecordCount(), 4u);
    t.close();
    t.open(s.path, Mode::Shared);
    EXPECT_EQ(names(t), (std::vector<std::string>{"a", "c"}));
    // goTo still reaches a deleted record by number, and isDeleted reports it.
    t.goTo(1);
    EXPECT_TRUE(t.isDeleted());
    EXPECT_EQ(fileBytes(s.path)[32 + 5 * 32 + 1 + 38], '*'); // b's flag, after one record of 38
}

TEST(DbfTable, ExclusiveAndSharedLocks) {
    SampleTable s;
    DbfTable a, b;
    a.open(s.path, Mode::Exclusive);
    // An exclusive holder keeps out every other open, shared or exclusive.
    EXPECT_THROW(b.open(s.path, Mode::Shared), EQuorvantError);
    EXPECT_THROW(b.open(s.path, Mode::Exclusive), EQuorvantError);
    a.close();
    a.open(s.path, Mode::Shared);
    b.open(s.path, Mode::Shared);
    DbfTable c;
    try {
        // A shared holder keeps out an exclusive open as well.
        c.open(s.path, Mode::Exclusive);
        FAIL() << "opened exclusively while shared";
    } catch (const EQuorvantError& e) {
        EXPECT_STREQ(e.what(), "Table Sample.dbf is in use by another program.");
    }

    // Two programs sharing the table both append: neither overwrites the other.
    a.append();
    a.setText("NAME", "from a");
    a.post();
    b.append();
    b.setText("NAME", "from b");
    b.post();
    // b reads a's record ahead of its own, so b's append went after it.
    EXPECT_EQ(names(b), (std::vector<std::string>{"from a", "from b"}));
    a.close();
    b.close();
    c.open(s.path, Mode::Exclusive);
    EXPECT_EQ(names(c), (std::vector<std::string>{"from a", "from b"}));
}

TEST(DbfTable, PackRemovesDeletedRecords) {
    SampleTable s;
    s.fill({"a", "b", "c", "d", "e"});
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    // Records 1 and 3, b and d, are marked deleted before the pack.
    t.goTo(1);
    t.deleteRecord();
    t.goTo(3);
    t.deleteRecord();
    std::vector<int> progress;
    t.setProgress([&](int percent) { progress.push_back(percent); });
    t.pack();
    // The progress callback ends at 100 once the pack is through.
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(t.physicalRecordCount(), 3u);
    EXPECT_EQ(names(t), (std::vector<std::string>{"a", "c", "e"}));
    t.append(); // still open exclusively on the new file
    t.setText("NAME", "f");
    t.post();
    t.close();
    // 193 + 4 × 38 + 1 = 346 bytes: four records and the end mark.
    EXPECT_EQ(fileBytes(s.path).size(), 32 + 5 * 32 + 1 + 4 * 38 + 1u);
    DbfTable other;
    other.open(s.path, Mode::Exclusive);
    EXPECT_EQ(names(other), (std::vector<std::string>{"a", "c", "e", "f"}));
    other.goTo(3);
    EXPECT_TRUE(other.isEmpty("AMOUNT")); // f was appended blank but for its name
    other.goTo(1);
    // fill gave c an AMOUNT of 3, and the pack kept it.
    EXPECT_EQ(other.integer("AMOUNT"), 3); // c kept its own values
}

TEST(DbfTable, AFailedPackLeavesTheTableAsItWas) {
    SampleTable s;
    s.fill({"a", "b", "c", "d"});
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    t.goTo(0);
    t.deleteRecord();
    const std::string before = fileBytes(s.path);
    const auto filesBefore = dbase_test::folderNames(s.folder);
    {
        // the new table's first record goes out, then the disk is full
        constexpr std::size_t headerAndRecord = 32 + 5 * 32 + 1 + 38;
        const file_faults::FailWrites full(
            [written = std::size_t{0}](const file_faults::Write& w) mutable {
                // Only files whose names start with ".Sample.dbf." are held to the budget; writes
                // to any other file pass in full with no error.
                if (!w.path.filename().string().starts_with(".Sample.dbf."))
                    return file_faults::Verdict{w.size, 0};
                // Each write is cut to what remains of the 231 bytes, with ENOSPC as its error;
                // once they are spent, nothing more gets written.
                const std::size_t allowed = std::min(w.size, headerAndRecord - written);
                written += allowed;
                return file_faults::Verdict{allowed, ENOSPC};
            });
        EXPECT_THROW(t.pack(), EQuorvantError);
    }
    // The failed pack left the table file byte for byte as before, and the open table still holds
    // its deleted record.
    EXPECT_EQ(fileBytes(s.path), before);
    EXPECT_EQ(dbase_test::folderNames(s.folder), filesBefore); // no temporary file left
    EXPECT_EQ(names(t), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(t.physicalRecordCount(), 4u);
    t.pack(); // the next one goes through
    EXPECT_EQ(t.physicalRecordCount(), 3u);
}

TEST(DbfTable, RefusesFilesThatAreNotTables) {
    SampleTable s;
    s.fill({"a", "b"});
    std::string bytes = fileBytes(s.path);
    const auto write = [&](const std::string& content) {
        std::ofstream(s.path, std::ios::binary | std::ios::trunc) << content;
    };
    DbfTable t;
    // Cutting 20 bytes makes the file shorter than the header's two records need: 250 bytes
    // against 270.
    write(bytes.substr(0, bytes.size() - 20)); // the second record cut short
    EXPECT_THROW(t.open(s.path, Mode::Shared), EQuorvantError);
    // A failed open leaves the table closed.
    EXPECT_FALSE(t.isOpen());
    write("not a table at all, but long enough to have a header");
    EXPECT_THROW(t.open(s.path, Mode::Shared), EQuorvantError);
    std::string badType = bytes;
    // The first field's type becomes M, which open refuses as create does.
    badType[32 + 11] = 'M';
    write(badType);
    EXPECT_THROW(t.open(s.path, Mode::Shared), EQuorvantError);
    EXPECT_THROW(t.open(s.folder / "missing.dbf", Mode::Shared), EQuorvantError);
    std::string asterisks = bytes;
    // The first record's AMOUNT starts at 193 + 1 + 10 = 204. Its 11 columns become asterisks,
    // which open accepts but number cannot read.
    asterisks.replace(32 + 5 * 32 + 1 + 11, 11, "***********");
    write(asterisks);
    t.open(s.path, Mode::Shared);
    EXPECT_THROW(t.number("AMOUNT"), EQuorvantError);
}

TEST(DbfTable, ReadOnlyOpensAWriteProtectedFileAndRefusesChanges) {
    SampleTable s;
    s.fill({"a", "b"});
    const std::string before = fileBytes(s.path);
    // Only owner read permission is left, and ReadOnly mode still opens the file.
    std::filesystem::permissions(s.path, std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    DbfTable t;
    t.open(s.path, Mode::ReadOnly);
    EXPECT_EQ(names(t), (std::vector<std::string>{"a", "b"}));
    t.first();
    EXPECT_THROW(t.append(), EQuorvantError);
    EXPECT_THROW(t.edit(), EQuorvantError);
    EXPECT_THROW(t.deleteRecord(), EQuorvantError);
    // The table refuses each change itself: append, edit, delete and pack.
    EXPECT_THROW(t.pack(), EQuorvantError);
    // another reader beside it
    DbfTable other;
    // Two read-only opens sit side by side.
    EXPECT_NO_THROW(other.open(s.path, Mode::ReadOnly));
    other.close();
    t.close();
    std::filesystem::permissions(s.path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // The read-only opens left the file unchanged.
    EXPECT_EQ(fileBytes(s.path), before);
}

// A batch holds its writes back until commitBatch: the file stays as it was,
// while the table in memory shows the batch's records at once.
TEST(DbfTableBatch, CommitWritesNewRecordsThenCountThenDeletions) {
    SampleTable s;
    s.fill({"a", "b", "c"});
    const std::string before = fileBytes(s.path);
    DbfTable t;
    t.open(s.path, Mode::Shared);
    t.beginBatch();
    for (const char* name : {"d", "e"}) {
        t.append();
        t.setText("NAME", name);
        t.setInteger("AMOUNT", 9);
        t.post();
    }
    t.goTo(1);
    t.deleteRecord(); // b, stored before the batch
    t.goTo(4);
    t.deleteRecord(); // e, new in the batch
    // Memory already hides both deletions and shows d, while the file bytes stay as before.
    EXPECT_EQ(names(t), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(fileBytes(s.path), before);
    t.commitBatch();
    EXPECT_FALSE(t.inBatch());
    t.close();

    // 5 records of 1 + 10 + 11 + 7 + 8 + 1 bytes; e is stored, marked deleted
    const std::string after = fileBytes(s.path);
    // 193 + 5 × 38 + 1 = 384 bytes.
    ASSERT_EQ(after.size(), 32 + 5 * 32 + 1 + 5 * 38 + 1u);
    // The header's record count is now 5.
    EXPECT_EQ(byteAt(after, 4), 5u);
    // b's flag at 193 + 38 = 231 was set by the commit.
    EXPECT_EQ(after[32 + 5 * 32 + 1 + 1 * 38], '*');
    // e sits at 193 + 4 × 38 = 345, stored with its flag set.
    EXPECT_EQ(after[32 + 5 * 32 + 1 + 4 * 38], '*');
    EXPECT_EQ(after.back(), '\x1A');
    DbfTable other;
    other.open(s.path, Mode::Shared);
    EXPECT_EQ(names(other), (std::vector<std::string>{"a", "c", "d"}));
    other.goTo(3);
    EXPECT_EQ(other.integer("AMOUNT"), 9);
}

// The same records appended one by one and in a batch give the same bytes
// (but for the date of the last change, which is today in both).
TEST(DbfTableBatch, BatchAndSingleAppendsWriteTheSameFile) {
    SampleTable single, batched;
    // Writes r0 to r3 with every field set, then deletes r2 at record 2, with or without a batch
    // around them.
    const auto fill = [](const std::filesystem::path& path, bool batch) {
        DbfTable t;
        t.open(path, Mode::Exclusive);
        if (batch)
            t.beginBatch();
        for (int i = 0; i < 4; ++i) {
            t.append();
            // (written without a string temporary: GCC 12 at -O3 misreads "r" + string)
            std::string name = std::to_string(i);
            name.insert(name.begin(), 'r');
            t.setText("NAME", name);
            t.setNumber("AMOUNT", -1.25 * i);
            t.setNumber("RATE", 0.123456);
            t.setDate("WHEN", dayNumberOf(2024, 2, 29) + i);
            t.setLogical("OK", i % 2 == 0);
            t.post();
        }
        t.goTo(2);
        t.deleteRecord();
        if (batch)
            t.commitBatch();
    };
    fill(single.path, false);
    fill(batched.path, true);
    // Equal bytes cover the header count, the flags, the field text and the end mark.
    EXPECT_EQ(fileBytes(batched.path), fileBytes(single.path));
}

TEST(DbfTableBatch, AnInterruptedCommitLeavesTheStoredRecords) {
    SampleTable s;
    s.fill({"a", "b", "c"});
    DbfTable t;
    t.open(s.path, Mode::Shared);
    {
        // The returned rule fails writes to the table's first 32 bytes, but only while failing is
        // in scope.
        const auto failing = batchWithFailingCommit(t, "d");
        EXPECT_THROW(t.commitBatch(), EQuorvantError);
    }
    // the batch is dropped in memory as well: a, b, c as stored
    EXPECT_FALSE(t.inBatch());
    EXPECT_EQ(names(t), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(t.physicalRecordCount(), 3u);
    const std::string bytes = fileBytes(s.path);
    EXPECT_EQ(byteAt(bytes, 4), 3u);        // the count still describes the old records
    // a's deletion would follow the count, so it never reached the file.
    EXPECT_EQ(bytes[32 + 5 * 32 + 1], ' '); // a is not marked deleted
    {
        DbfTable reader;
        reader.open(s.path, Mode::ReadOnly);
        EXPECT_EQ(names(reader), (std::vector<std::string>{"a", "b", "c"}));
    }
    // the next append takes the place of the uncounted record
    t.append();
    t.setText("NAME", "e");
    t.post();
    t.close();
    // 193 + 4 × 38 + 1 = 346: four records, not five, so e went where d's bytes lay.
    EXPECT_EQ(fileBytes(s.path).size(), 32 + 5 * 32 + 1 + 4 * 38 + 1u);
    DbfTable other;
    other.open(s.path, Mode::Shared);
    EXPECT_EQ(names(other), (std::vector<std::string>{"a", "b", "c", "e"}));
}

TEST(DbfTableBatch, AbandonDropsTheBatchAndUndoesItsDeletions) {
    SampleTable s;
    s.fill({"a", "b"});
    const std::string before = fileBytes(s.path);
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    t.beginBatch();
    t.goTo(0);
    t.deleteRecord();
    t.append();
    t.setText("NAME", "c");
    t.post();
    // Abandoning undoes the deletion of a and drops c, and the file stays as before.
    t.abandonBatch();
    EXPECT_EQ(names(t), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t.recordCount(), 2u);
    EXPECT_EQ(fileBytes(s.path), before);
    // closing drops an uncommitted batch too
    t.beginBatch();
    t.append();
    t.setText("NAME", "x");
    t.post();
    // Closing with a batch open writes nothing of it.
    t.close();
    EXPECT_EQ(fileBytes(s.path), before);
}

// Records another program appended while the batch was open are kept, ahead
// of the batch's own.
TEST(DbfTableBatch, CommitTakesInRecordsAppendedMeanwhile) {
    SampleTable s;
    s.fill({"a"});
    DbfTable mine, theirs;
    mine.open(s.path, Mode::Shared);
    theirs.open(s.path, Mode::Shared);
    mine.beginBatch();
    mine.append();
    mine.setText("NAME", "mine");
    mine.post();
    theirs.append();
    theirs.setText("NAME", "theirs");
    theirs.post();
    mine.commitBatch();
    // Behind a and theirs, mine is record 2, and the current record followed it there.
    EXPECT_EQ(mine.recordNumber(), 2u); // the current record moved with its batch
    EXPECT_EQ(names(mine), (std::vector<std::string>{"a", "theirs", "mine"}));
    mine.close();
    theirs.close();
    DbfTable check;
    check.open(s.path, Mode::Shared);
    EXPECT_EQ(names(check), (std::vector<std::string>{"a", "theirs", "mine"}));
}

TEST(DbfTableBatch, PackAndTagsWaitForTheBatch) {
    SampleTable s;
    s.fill({"a"});
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    t.beginBatch();
    // During a batch, pack, addTag and a second beginBatch are all refused.
    EXPECT_THROW(t.pack(), EQuorvantError);
    EXPECT_THROW(t.addTag({"NAME", "NAME"}), EQuorvantError);
    EXPECT_THROW(t.beginBatch(), EQuorvantError);
    t.commitBatch();
    EXPECT_THROW(t.commitBatch(), EQuorvantError); // none open
    // With the batch committed, pack is allowed again.
    t.pack();
}

// A pack keeps the orders: the remaining records under their new numbers.
TEST(DbfTable, PackKeepsTheOrdersOfTheRemainingRecords) {
    SampleTable s;
    // Stored as d, b, a, c, b at records 0 to 4.
    s.fill({"d", "b", "a", "c", "b"});
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    t.addTag({"NAME", "NAME"});
    t.goTo(1);
    t.deleteRecord(); // the first b
    t.goTo(2);
    t.deleteRecord(); // a
    // Pack leaves d, c, b, renumbered 0, 1, 2.
    t.pack();
    t.setOrder("NAME");
    EXPECT_EQ(names(t), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(t.recordsOfKey("NAME", "b"), (std::vector<RecNo>{2})); // d c b: the b is third
    ASSERT_TRUE(t.seek("c"));
    // c is record 1 after the pack.
    EXPECT_EQ(t.recordNumber(), 1u);
}

// Reads by position are the reads by name, with the name looked up once.
TEST(DbfTable, ReadsByPositionAreTheReadsByName) {
    SampleTable s;
    s.fill({"a"});
    DbfTable t;
    t.open(s.path, Mode::Exclusive);
    t.edit();
    t.setNumber("RATE", 6.125);
    t.setDate("WHEN", dayNumberOf(2024, 2, 29));
    t.setLogical("OK", true);
    t.post();
    // fieldPosition ignores case, as "name" shows.
    const std::size_t name = t.fieldPosition("name"), amount = t.fieldPosition("AMOUNT"),
                      rate = t.fieldPosition("RATE"), when = t.fieldPosition("WHEN"),
                      ok = t.fieldPosition("OK");
    EXPECT_EQ(t.textAt(name), t.text("NAME"));
    // fill set AMOUNT to 1 for the only record.
    EXPECT_EQ(t.integerAt(amount), 1);
    EXPECT_EQ(t.numberAt(rate), 6.125);
    EXPECT_EQ(t.dateAt(when), t.date("WHEN"));
    EXPECT_TRUE(t.logicalAt(ok));
    EXPECT_FALSE(t.isEmptyAt(rate));
    EXPECT_THROW(t.numberAt(name), EQuorvantError); // not numeric
    EXPECT_THROW(t.textAt(5), EQuorvantError);      // five fields: 0 to 4
    EXPECT_THROW(t.fieldPosition("NONE"), EQuorvantError);
}
