// schedule --format xlsx: the workbook goes to the --output file, which no
// other format takes.
#include "cli_run.h"

#include "calculators/buf_simple_amort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace quorvant::cli::test;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> mortgage{
    "schedule",      "--amount",   "250000",          "--periods",  "360",      "--rate", "6.5",
    "--origination", "2024-01-17", "--first-payment", "2024-03-01", "--points", "1.5"};

std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

TEST(ScheduleWorkbook, OutputOnlyWithXlsxAndXlsxOnlyWithOutput) {
    const std::string file = tempPath("refused.xlsx");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {with(mortgage, {"--format", "xlsx"}), quorvant::TbufSimpleAmort::WorkbookAvailable()
                                                   ? "--format xlsx needs --output FILE"
                                                   : "xlsx export is not available in this build"},
        {with(mortgage, {"--output", file}), "--output is for --format xlsx only"},
        {with(mortgage, {"--format", "csv", "--output", file}),
         "--output is for --format xlsx only"},
        {with(mortgage, {"--json", "--output", file}), "--output is for --format xlsx only"},
        {{"schedule", "--batch", file, "--output", file}, "--output cannot be used with --batch"},
        {with(mortgage, {"--format", "xls", "--output", file}),
         "--format: 'xls' is not text, csv, json or xlsx"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_EQ(r.err, std::string("quorvant-cli schedule: ") + c.message + "\n");
        EXPECT_FALSE(fs::exists(file)) << c.message;
    }
}

TEST(ScheduleWorkbook, WritesTheWorkbookAndPrintsNothing) {
    const std::string file = tempPath("schedule.xlsx");
    const auto r = run(with(mortgage, {"--format", "xlsx", "--output", file}));
    if (!quorvant::TbufSimpleAmort::WorkbookAvailable()) {
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "quorvant-cli schedule: xlsx export is not available in this build\n");
        EXPECT_FALSE(fs::exists(file));
        return;
    }
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(fileContents(file).substr(0, 2), "PK");

    // a saved schedule exports as it was saved
    const std::string saved = tempPath("schedule_workbook.amo");
    ASSERT_EQ(run(with(mortgage, {"--save", saved})).code, 0);
    const std::string loaded = tempPath("loaded.xlsx");
    const auto l = run({"schedule", "--load", saved, "--format", "xlsx", "--output", loaded});
    EXPECT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(fileContents(loaded).substr(0, 2), "PK");
    std::remove(file.c_str());
    std::remove(saved.c_str());
    std::remove(loaded.c_str());
}

TEST(ScheduleWorkbook, AFolderThatDoesNotExistIsAnError) {
    if (!quorvant::TbufSimpleAmort::WorkbookAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    const std::string file = tempPath("no_such_folder") + "/schedule.xlsx";
    const auto r = run(with(mortgage, {"--format", "xlsx", "--output", file}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err,
              "The workbook could not be saved to \"" + file + "\": No such file or directory\n");
    EXPECT_EQ(r.out, "");
}
