/*
 * Checks index tags on a table. The fixture writes five records, numbered 0 to 4, to a fresh file
 * and adds a raw LOANNO tag and an UPPER(NAME) tag. The tests select orders, seek, count key
 * prefixes, set scopes, and edit, delete and pack under an order. They also reopen the table from
 * its index file and try expressions that may not be keys.
 */
#include "dbase_test_support.h"

#include "core/foundation/errors.h"
#include "storage/dbase/index_file.h"

#include <gtest/gtest.h>

using namespace quorvant;
using namespace quorvant::dbase;
using dbase_test::fileBytes;
using dbase_test::names;
using Mode = DbfTable::OpenMode;

namespace {

// Loan numbers and last names as the schedule database keeps them.
class IndexedTable : public ::testing::Test {
protected:
    void SetUp() override {
        DbfTable::create(path,
                         {{"LOANNO", 'C', 9, 0}, {"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 5, 0}});
        table.open(path, Mode::Exclusive);
        // Records 0 and 4 share loan "1", records 0 and 1 differ only in case, and record 4's name
        // starts with a UTF-8 é, so ties, case folding and accents each have a row.
        const std::pair<const char*, const char*> rows[] = {{"1", "smith"},
                                                            {"12", "Smith"},
                                                            {"2", "ADAMS"},
                                                            {"10", "jones"},
                                                            {"1", "\xC3\xA9mile"}};
        for (const auto& [loan, name] : rows) {
            table.append();
            table.setText("LOANNO", loan);
            table.setText("NAME", name);
            table.post();
        }
        table.addTag({"LOANNO", "LOANNO"});
        table.addTag({"NAME", "UPPER(NAME)"});
    }
    std::vector<std::string> loans() {
        std::vector<std::string> out;
        for (table.first(); !table.eof(); table.next())
            out.push_back(table.text("LOANNO"));
        return out;
    }

    QTemporaryDir dir;
    std::filesystem::path path{dir.path().toStdString() + "/Loans.DBF"};
    DbfTable table;
};

} // namespace

TEST_F(IndexedTable, OrdersSortByKeyThenRecord) {
    table.setOrder("loanno");
    // Keys compare as text, so "10" and "12" sort before "2"; the two "1" keys keep record order,
    // 0 then 4.
    EXPECT_EQ(loans(), (std::vector<std::string>{"1", "1", "10", "12", "2"}));
    table.setOrder("NAME");
    // Under UPPER the two smiths tie and stay in record order, and the accented name sorts after
    // every plain ASCII one.
    EXPECT_EQ(names(table),
              (std::vector<std::string>{"ADAMS", "jones", "smith", "Smith", "\xC3\xA9mile"}));
    // An empty name drops the order, and records come back as stored.
    table.setOrder("");
    EXPECT_EQ(loans(), (std::vector<std::string>{"1", "12", "2", "10", "1"}));
    EXPECT_THROW(table.setOrder("CITY"), EQuorvantError);
}

TEST_F(IndexedTable, KeysCompareExactlyOnTrimmedValues) {
    table.setOrder("LOANNO");
    EXPECT_TRUE(table.seek("1"));
    EXPECT_EQ(table.recordNumber(), 0u);
    EXPECT_TRUE(table.seek(" 1 "));
    EXPECT_EQ(table.recordsOfKey("LOANNO", "1"), (std::vector<RecNo>{0, 4})); // never "12" or "10"
    EXPECT_EQ(table.recordsOfKey("LOANNO", "12"), (std::vector<RecNo>{1}));
    EXPECT_TRUE(table.recordsOfKey("LOANNO", "3").empty());
    // soft seek: the nearest following key
    EXPECT_FALSE(table.seek("11"));
    EXPECT_EQ(table.text("LOANNO"), "12");
    // Past the last key "2" no key follows, so the seek leaves the table at its end.
    EXPECT_FALSE(table.seek("3"));
    EXPECT_TRUE(table.eof());
    // LOANNO is a raw key: case counts; NAME is UPPER: case does not
    table.setOrder("NAME");
    EXPECT_TRUE(table.seek("SMITH"));
    EXPECT_TRUE(table.seek("\xC3\x89MILE")); // É finds é
    EXPECT_EQ(table.recordsOfKey("NAME", "smith"), (std::vector<RecNo>{0, 1}));
}

TEST_F(IndexedTable, PrefixCountsAndScopes) {
    EXPECT_EQ(table.countKeyPrefix("NAME", "SM"), 2u);
    EXPECT_EQ(table.countKeyPrefix("NAME", "s"), 2u);
    EXPECT_EQ(table.countKeyPrefix("NAME", "smithe"), 0u);
    EXPECT_EQ(table.countKeyPrefix("NAME", ""), 5u);
    // Here "1" matches 1, 12, 10 and the other 1: four keys, where recordsOfKey finds two.
    EXPECT_EQ(table.countKeyPrefix("LOANNO", "1"), 4u); // a prefix where a prefix is asked for
    table.setOrder("LOANNO");
    // A scope takes only the exact key: records 0 and 4, not 10 or 12, unlike the prefix count
    // above.
    table.setScope("1");
    EXPECT_EQ(table.recordCount(), 2u);
    EXPECT_EQ(names(table), (std::vector<std::string>{"smith", "\xC3\xA9mile"}));
    table.setScope("4");
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.recordCount(), 0u);
    table.clearScope();
    EXPECT_EQ(table.recordCount(), 5u);
}

TEST_F(IndexedTable, OrdersFollowEditsAndDeletions) {
    table.setOrder("LOANNO");
    ASSERT_TRUE(table.seek("2"));
    table.edit();
    // Once posted, record 2 moves from key "2" to "11", so the order runs 1, 1, 10, 11, 12.
    table.setText("LOANNO", "11");
    table.post();
    EXPECT_FALSE(table.seek("2"));
    EXPECT_TRUE(table.seek("11"));
    EXPECT_EQ(table.text("NAME"), "ADAMS");
    ASSERT_TRUE(table.seek("1"));
    table.deleteRecord(); // moves to the next in the order: the other "1"
    EXPECT_EQ(table.text("NAME"), "\xC3\xA9mile");
    EXPECT_EQ(table.recordsOfKey("LOANNO", "1"), (std::vector<RecNo>{4}));
    EXPECT_EQ(table.countKeyPrefix("NAME", "SMITH"), 1u);
    EXPECT_EQ(loans(), (std::vector<std::string>{"1", "10", "11", "12"}));
    table.pack();
    EXPECT_EQ(loans(), (std::vector<std::string>{"1", "10", "11", "12"}));
    // Packing drops record 0, so record 4 becomes record 3 and the tag follows the new number.
    EXPECT_EQ(table.recordsOfKey("LOANNO", "1"), (std::vector<RecNo>{3}));
}

TEST_F(IndexedTable, OrdersAreRebuiltFromTheIndexFileOnOpen) {
    const auto index = table.indexPath();
    // The index file takes the table's name in lower case with the nsx extension, though the table
    // is Loans.DBF.
    EXPECT_EQ(index.filename(), "loans.nsx");
    EXPECT_EQ(readIndexFile(index),
              (std::vector<TagDef>{{"LOANNO", "LOANNO"}, {"NAME", "UPPER(NAME)"}}));
    table.close();
    // the index file is found in any case of its name
    std::filesystem::rename(index, path.parent_path() / "LOANS.NSX");
    DbfTable reopened;
    reopened.open(path, Mode::Shared);
    EXPECT_EQ(reopened.tagNames(), (std::vector<std::string>{"LOANNO", "NAME"}));
    reopened.setOrder("LOANNO");
    EXPECT_TRUE(reopened.seek("10"));
    EXPECT_THROW(reopened.addTag({"X", "NAME"}), EQuorvantError); // indexing needs exclusive use
    reopened.close();

    reopened.open(path, Mode::Exclusive);
    // Removing the index file leaves only the table file in the folder, and the tags go with it.
    reopened.deleteIndexFile();
    EXPECT_TRUE(dbase_test::folderNames(path.parent_path()) ==
                std::vector<std::string>{"Loans.DBF"});
    EXPECT_THROW(reopened.setOrder("LOANNO"), EQuorvantError);
    reopened.close();
    reopened.open(path, Mode::Shared);
    EXPECT_TRUE(reopened.tagNames().empty());
}

TEST_F(IndexedTable, OnlyFieldsAndUpperOfFieldsAreKeys) {
    // None of these is a bare character field or UPPER of one: a function, a sum, an unknown
    // field, a numeric field, a logical expression and a literal.
    for (const char* expression : {"LEFT(NAME,3)", "NAME + LOANNO", "UPPER(NOSUCH)", "AMOUNT",
                                   "UPPER(NAME) .AND. .T.", "\"x\""})
        EXPECT_THROW(table.addTag({"BAD", expression}), EQuorvantError) << expression;
    // The refused tags leave the two existing ones in place.
    EXPECT_EQ(table.tagNames().size(), 2u);
    // a damaged index file is refused with a clear message, and a rebuild can skip it
    table.close();
    std::ofstream(path.parent_path() / "loans.nsx") << "garbage";
    EXPECT_THROW(table.open(path, Mode::Shared), EQuorvantError);
    // With false as its third argument, an exclusive open succeeds on the damaged file the shared
    // open refused; the file can then be deleted and a tag built anew.
    table.open(path, Mode::Exclusive, false);
    table.deleteIndexFile();
    table.addTag({"LOANNO", "LOANNO"});
    EXPECT_EQ(table.tagNames(), (std::vector<std::string>{"LOANNO"}));
}
