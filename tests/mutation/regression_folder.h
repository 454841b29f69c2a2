// The committed descriptions that once broke the reader (tests/mutation/regressions), read
// again by every mutation run, and where an exploring run keeps what it finds.
//
// The description format has no comments, so a file's first line, "// what it once
// broke", is the file's own: reading blanks that line and keeps its line break, so that a
// refusal names the line and column of the file as an editor shows it. Only the files
// directly in the folder are replayed; its pending/ subfolder holds failures whose mend has
// not landed yet, kept there until it does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tests {

struct RegressionFile {
    std::filesystem::path path;
    std::string comment;  // the first line without its "//"
    std::string text;     // the description, its first line blanked
};

// The *.form files directly in `folder`, by name.
std::vector<std::filesystem::path> RegressionPaths(const std::filesystem::path& folder);

// Reads one file. `problem` is empty when it is one; else what is wrong with it (no file,
// no comment on its first line).
RegressionFile ReadRegression(const std::filesystem::path& path, std::string& problem);

// Writes a failing description `text` into `folder` as `name`.form under the one-line
// `comment`, unless the folder or its pending/ subfolder holds the same description
// already: then nothing is written. Returns the file that holds it (the new one or the
// old), and in `written` whether it is new; an empty path when it could not be written.
std::filesystem::path KeepFailure(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& comment, const std::string& text, bool& written);

// `text` on one line (line breaks as spaces), at most `most` characters.
std::string OneLine(const std::string& text, std::size_t most);

}  // namespace tests
