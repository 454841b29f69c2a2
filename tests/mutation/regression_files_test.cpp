// The files the mutation run reads besides its seeds, natively: a regression file's comment
// line is blanked so that places keep the file's own line numbers, a failure already kept
// (in the folder or in pending/) is not written again, and the seed list refuses a line
// it cannot read instead of playing fewer seeds than it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/description/parser.h"
#include "core/exceptions.h"
#include "tests/mutation/regression_folder.h"
#include "tests/mutation/seed_list.h"

namespace tests {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own under the system's temporary folder, named after the test
// and holding an empty pending/. Both suites below are aliases of it, so test names must differ
// between them too, or they would share a folder.
class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("ff-regressions-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An interrupted run skips TearDown, so leftovers are removed before the folder is made.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "pending");
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Write(const fs::path& name, const std::string& text) {
        const fs::path path = folder_ / name;
        // Binary mode keeps \n and \r\n as the test wrote them. The temporary stream closes at the
        // end of the statement, so the file is complete before it is read back.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path folder_;
};

using RegressionFiles = ScratchFolder;

TEST_F(RegressionFiles, TheCommentLineIsBlankedSoThatARefusalNamesTheFilesOwnLine) {
    for (const char* lineBreak : {"\n", "\r\n"}) {
        const std::string nl = lineBreak;
        const fs::path path = Write("unterminated.form", "// a caption never closed" + nl + "object Form2: TForm2" +
                                                             nl + "  Caption = 'Form2" + nl + "end" + nl);
        std::string problem;
        const RegressionFile file = ReadRegression(path, problem);
        ASSERT_EQ(problem, "");
        EXPECT_EQ(file.comment, "a caption never closed");
        try {
            ff::description::Parse(file.text);
            ADD_FAILURE() << "an unterminated string parsed";
        } catch (const ff::EParserError& e) {
            EXPECT_EQ(e.Line(), 3) << "line break " << (nl == "\n" ? "LF" : "CR LF");
        }
    }
}

TEST_F(RegressionFiles, AFileWithoutItsCommentIsAProblemNotADescription) {
    std::string problem;
    ReadRegression(Write("bare.form", "object Form2: TForm2\nend\n"), problem);
    EXPECT_NE(problem.find("not a comment"), std::string::npos) << problem;
    // problem still holds the text of the previous call here, so this also checks that it is
    // replaced.
    ReadRegression(folder_ / "missing.form", problem);
    EXPECT_EQ(problem, "cannot be read");
}

TEST_F(RegressionFiles, OnlyTheFormFilesDirectlyInTheFolderAreReplayedInNameOrder) {
    Write("b.form", "// b\n");
    Write("a.form", "// a\n");
    Write("notes.txt", "not a description");
    Write("pending/c.form", "// c\n");
    const std::vector<fs::path> paths = RegressionPaths(folder_);
    // Four files were written: the .txt fails on its extension and c.form lies one folder down,
    // which leaves a.form and b.form.
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].filename(), "a.form");
    EXPECT_EQ(paths[1].filename(), "b.form");
}

TEST_F(RegressionFiles, AFailureKeptBeforeHereOrInPendingIsNotWrittenAgain) {
    const std::string text = "object Form2: TForm2\nend\n";
    bool written = false;
    const fs::path first = KeepFailure(folder_, "seed1-input2", "first\nseen", text, written);
    EXPECT_TRUE(written);
    EXPECT_EQ(first, folder_ / "seed1-input2.form");
    std::string problem;
    const RegressionFile read = ReadRegression(first, problem);
    EXPECT_EQ(read.comment, "first seen") << "the comment stays on one line";
    EXPECT_EQ(read.text, "\n" + text);

    // A new name and comment with the same description must lead back to the first file.
    EXPECT_EQ(KeepFailure(folder_, "seed3-input4", "again", text, written), first);
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(folder_ / "seed3-input4.form"));

    const std::string other = "object Form2: TForm2\n  Caption = 'x'\nend\n";
    const fs::path pending = Write("pending/known.form", "// its mend has not landed\n" + other);
    EXPECT_EQ(KeepFailure(folder_, "seed5-input6", "again", other, written), pending);
    EXPECT_FALSE(written);
}

using SeedLists = ScratchFolder;

TEST_F(SeedLists, ReadsEachSeedWithItsCountAndRefusesALineItCannotRead) {
    std::string problem;
    const std::vector<SeedRun> runs =
        ReadSeedList(Write("seeds", "# the seeds\n\n12 150\n  # indented\n4294967295 3\r\n"), problem);
    ASSERT_EQ(problem, "");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].seed, 12u);
    EXPECT_EQ(runs[0].count, 150u);
    EXPECT_EQ(runs[1].seed, 4294967295u);
    EXPECT_EQ(runs[1].count, 3u);

    struct Case {
        const char* text;
        const char* said;
    };
    // In turn: a seed without a count, after a good line; a count of zero; a third number; a word
    // in place of a seed; and a list with no seed line. The good first line of the first case must
    // not be returned either.
    const Case cases[] = {
        {"12 150\n7\n", "line 2 "},
        {"12 0\n", "line 1 "},
        {"12 150 9\n", "line 1 "},
        {"twelve 150\n", "line 1 "},
        {"# nothing but comments\n", "holds no seed"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ReadSeedList(Write("seeds", c.text), problem).empty()) << c.text;
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.text << ": " << problem;
    }
    ReadSeedList(folder_ / "no-such-list", problem);
    EXPECT_EQ(problem, "cannot be read");
}

}  // namespace
}  // namespace tests
