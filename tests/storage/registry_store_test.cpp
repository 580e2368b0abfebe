#include "storage/registry_store.h"
#include "storage/settings_error.h"
#include "storage/settings_names.h"
#include "storage/settings_store.h"

#include "settings_test_support.h"
#include "support/child_process.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>
#include <vector>

using namespace quorvant;

namespace {

// Names the system stores: accelerator marks, "?", "%", blanks (one at the
// end), an apostrophe, "#", "/", and the escape character itself.
const std::vector<std::string> awkwardNames{
    "Annual &Rate? (%):",
    "I&nterest && Points are?:",
    "&Inflation Rate ? (%): ",
    "Preparer's Company",
    "P&rice is Per # of Units?:",
    "Compound/Simple Interest Calculator 1",
    "Compound_sSimple Interest Calculator 1", // would collide with a naive escape
    "back\\slash",
    "under_score",
    "__",
    "_",
    ";comment=[section]",
    "General",
    "Zoë 100 €",
};

} // namespace

TEST(SettingsNames, EncodingIsReversibleAndKeepsNamesApart) {
    std::vector<QString> encoded;
    for (const std::string& name : awkwardNames) {
        const QString e = EncodeSettingsName(name);
        EXPECT_FALSE(e.contains(u'/')) << name;
        EXPECT_FALSE(e.contains(u'\\')) << name;
        EXPECT_EQ(DecodeSettingsName(e), name);
        for (const QString& other : encoded)
            EXPECT_NE(e, other) << name;
        encoded.push_back(e);
    }
    EXPECT_EQ(SettingsGroupPath("\\Software\\\\Tallowbrook Software\\Compound/Simple\\"),
              QStringLiteral("Software/Tallowbrook Software/Compound_sSimple"));
}

using RegistryStoreTest = TempSettingsTest;

// Every awkward name as a key and as a value name survives a write by one
// store and a read by another (a later run), and no two names share a value.
TEST_F(RegistryStoreTest, AwkwardNamesRoundTripThroughTheFile) {
    {
        RegistryStore store(location);
        int n = 0;
        for (const std::string& key : awkwardNames) {
            store.SetCurrentKey(std::string(ProductKey) + "\\" + key);
            for (const std::string& name : awkwardNames)
                store.WriteInteger(name, ++n);
        }
        store.Flush();
    }
    RegistryStore store(location);
    int n = 0;
    for (const std::string& key : awkwardNames) {
        store.SetCurrentKey(std::string(ProductKey) + "\\" + key);
        for (const std::string& name : awkwardNames)
            EXPECT_EQ(store.ReadInteger(name, -1), ++n) << key << " / " << name;
    }
    // "Compound/Simple ..." is one key, not "Compound" with a subkey
    store.SetCurrentKey(ProductKey);
    EXPECT_FALSE(store.KeyExists("Compound"));
    EXPECT_TRUE(store.KeyExists("Compound/Simple Interest Calculator 1"));
}

// A file as an earlier run left it: the format's own escapes (%XX), one value
// in a section of its own, a float as 8 bytes (1234.5) and one as text.
TEST_F(RegistryStoreTest, ReadsAFileWrittenEarlier) {
    writeFile("[Software]\n"
              "Tallowbrook%20Software\\Quorvant%20v2.5\\Payme%26nt%20Period%3F%3A=7\n"
              "Tallowbrook%20Software\\Quorvant%20v2.5\\%26Amount%20of%20Loan%3F%3A="
              "@ByteArray(\\0\\0\\0\\0\\0J\\x93@)\n"
              "Tallowbrook%20Software\\Quorvant%20v2.5\\Compound_sSimple%20Interest%20"
              "Calculator%201\\Left=25\n"
              "Tallowbrook%20Software\\Quorvant%20v2.5\\Preparer%27s%20Company=\"Acme, Inc.\"\n"
              "\n"
              "[Software\\Tallowbrook%20Software\\Quorvant%20v2.5\\Printer]\n"
              "Paper%20Width=11.25\n"
              "Selected%20Printer=Office, 2nd floor\n"); // unquoted, edited by hand
    RegistryStore store(location);
    store.SetCurrentKey(ProductKey);
    EXPECT_EQ(store.ReadInteger("Payme&nt Period?:", 0), 7);
    EXPECT_EQ(store.ReadFloat("&Amount of Loan?:", 0), 1234.5);
    EXPECT_EQ(store.ReadString("Preparer's Company", ""), "Acme, Inc.");
    store.SetCurrentKey(WindowKey("Compound/Simple Interest Calculator", 1));
    EXPECT_EQ(store.ReadInteger("Left", 0), 25);
    store.SetCurrentKey(PrinterKey);
    EXPECT_EQ(store.ReadFloat("Paper Width", 8.5), 11.25);
    EXPECT_EQ(store.ReadString("Selected Printer", ""), "Office, 2nd floor");
}

TEST_F(RegistryStoreTest, ValuesKeepTheirTypesAndExactBits) {
    const double awkward = 0.1 + 0.2; // not the double nearest 0.3
    {
        RegistryStore store(location);
        store.SetCurrentKey(ProductKey);
        store.WriteFloat("f", awkward);
        store.WriteFloat("tiny", std::numeric_limits<double>::denorm_min());
        store.WriteFloat("negative", -1e300);
        store.WriteInteger("i", -2147483647 - 1);
        store.WriteBoolean("b", true);
        store.WriteString("s", "  padded, \"quoted\" @at\ttab\nline ");
        store.WriteString("empty", "");
    }
    RegistryStore store(location);
    store.SetCurrentKey(ProductKey);
    EXPECT_EQ(store.ReadFloat("f", 0), awkward);
    EXPECT_EQ(store.ReadFloat("tiny", 0), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(store.ReadFloat("negative", 0), -1e300);
    EXPECT_EQ(store.ReadInteger("i", 0), -2147483647 - 1);
    EXPECT_TRUE(store.ReadBoolean("b", false));
    EXPECT_EQ(store.ReadInteger("b", 0), 1); // a boolean is the number 1
    EXPECT_EQ(store.ReadString("s", ""), "  padded, \"quoted\" @at\ttab\nline ");
    EXPECT_EQ(store.ReadString("empty", "default"), "");
    EXPECT_TRUE(store.ValueExists("empty"));
}

// Reads never fail: what is missing, of another type or unreadable gives the
// caller's default.
TEST_F(RegistryStoreTest, UnreadableValuesGiveTheDefault) {
    RegistryStore store(location);
    store.SetCurrentKey(ProductKey);
    store.WriteString("text 7.5", "7.5");
    store.WriteString("text spaced", " 7.5 ");
    store.WriteString("garbage", "7.5 dollars");
    store.WriteString("comma", "7,5");
    store.WriteString("nan", "nan");
    store.WriteString("huge", "1e999");
    store.WriteString("number text", "12");
    store.WriteString("too big", "4294967296");
    store.WriteFloat("float", 2.5);
    store.WriteFloat("infinite", std::numeric_limits<double>::infinity());
    store.WriteInteger("int", 3);
    EXPECT_EQ(store.ReadFloat("text 7.5", 1), 7.5);
    EXPECT_EQ(store.ReadFloat("text spaced", 1), 7.5);
    EXPECT_EQ(store.ReadFloat("garbage", 1), 1);
    EXPECT_EQ(store.ReadFloat("comma", 1), 1);
    EXPECT_EQ(store.ReadFloat("nan", 1), 1);
    EXPECT_EQ(store.ReadFloat("huge", 1), 1);
    EXPECT_EQ(store.ReadFloat("infinite", 1), 1);
    EXPECT_EQ(store.ReadFloat("missing", 1), 1);
    EXPECT_EQ(store.ReadInteger("garbage", 9), 9);
    EXPECT_EQ(store.ReadInteger("text 7.5", 9), 9);
    EXPECT_EQ(store.ReadInteger("too big", 9), 9);
    EXPECT_EQ(store.ReadInteger("float", 9), 9); // binary float is another type
    EXPECT_EQ(store.ReadBoolean("garbage", true), true);
    EXPECT_EQ(store.ReadString("float", "d"), "d");
    EXPECT_EQ(store.ReadString("missing", "d"), "d");
    // an INI file has no separate number type: decimal text is a number
    EXPECT_EQ(store.ReadInteger("number text", 9), 12);
}

TEST_F(RegistryStoreTest, CorruptFileReadsDefaults) {
    writeFile("[Software\n\x01\x02=\xff\xfe\n==\n[");
    RegistryStore store(location);
    store.SetCurrentKey(ProductKey);
    EXPECT_EQ(store.ReadInteger("Run times", 4), 4);
    EXPECT_EQ(store.ReadString("Version", "-1"), "-1");
}

TEST_F(RegistryStoreTest, DeleteKeyRemovesSubkeysOnly) {
    RegistryStore store(location);
    store.SetCurrentKey(KindKey("Loan Calculator"));
    store.WriteInteger("Run times", 2);
    store.SetCurrentKey(WindowKey("Loan Calculator", 1));
    store.WriteInteger("Left", 3);
    store.SetCurrentKey(std::string(ProductKey) + "\\Loan Calculator Extra");
    store.WriteInteger("Left", 4);
    store.SetCurrentKey(ProductKey);
    EXPECT_TRUE(store.KeyExists("Loan Calculator 1"));
    store.DeleteKey("Loan Calculator");
    EXPECT_FALSE(store.KeyExists("Loan Calculator"));
    EXPECT_TRUE(store.KeyExists("Loan Calculator 1"));
    store.SetCurrentKey(std::string(ProductKey) + "\\Loan Calculator Extra");
    EXPECT_EQ(store.ReadInteger("Left", 0), 4);
}

TEST_F(RegistryStoreTest, UnwritableLocationRaisesOnFlush) {
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where a folder should be
    blocker.close();
    SettingsLocation blocked = location;
    blocked.iniFile = dir.filePath("blocked/quorvant.ini");
    RegistryStore store(blocked);
    store.SetCurrentKey(ProductKey);
    store.WriteInteger("Run times", 1);
    EXPECT_THROW(store.Flush(), ESettingsError);
}

// On a first run the configuration folder may not exist yet.
TEST_F(RegistryStoreTest, CreatesTheFolderOfTheSettingsFile) {
    SettingsLocation nested = location;
    nested.iniFile = dir.filePath("not/yet/there/quorvant.ini");
    {
        RegistryStore store(nested);
        store.SetCurrentKey(ProductKey);
        store.WriteInteger("Run times", 1);
    }
    RegistryStore store(nested);
    store.SetCurrentKey(ProductKey);
    EXPECT_EQ(store.ReadInteger("Run times", 0), 1);
}

// A full disk (a file size limit in a child process): the settings file is
// not replaced by one cut short, and Flush reports the failure.
TEST_F(RegistryStoreTest, AFullDiskKeepsTheOldSettingsFile) {
    {
        RegistryStore store(location);
        store.SetCurrentKey(ProductKey);
        store.WriteString("Name", "Kim Baker");
        store.Flush();
    }
    QFile file(location.iniFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    const int status = quorvant::test::runInChild(
        [&] {
            RegistryStore store(location);
            store.SetCurrentKey(ProductKey);
            // far more than the limit, far less than a write buffer
            store.WriteString("Comment", std::string(3000, 'c'));
            try {
                store.Flush();
            } catch (const ESettingsError&) {
                return 0;
            }
            return 1;
        },
        static_cast<rlim_t>(old.size() + 100));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    RegistryStore reread(location);
    reread.SetCurrentKey(ProductKey);
    EXPECT_EQ(reread.ReadString("Name", ""), "Kim Baker");
}
