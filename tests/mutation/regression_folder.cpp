/*
 * Finds, reads and writes regression files, each a // comment line followed by a description.
 * Reading keeps the line break that ends the comment, and the search for duplicates relies on
 * this: a description is compared with a file's text after its comment, so the file's name and
 * comment play no part. Both the replay list and the duplicate search go through
 * RegressionPaths().
 */
#include "tests/mutation/regression_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tests {

namespace {

constexpr char kCommentStart[] = "//";

std::string FileText(const std::filesystem::path& path, bool& read) {
    std::ifstream in(path, std::ios::binary);
    read = static_cast<bool>(in);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The description of a regression file's text: its first line blanked.
std::string WithoutComment(const std::string& all) {
    const std::size_t end = all.find_first_of("\r\n");
    return end == std::string::npos ? std::string() : all.substr(end);
}

}  // namespace

std::vector<std::filesystem::path> RegressionPaths(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception; KeepFailure() needs this where there is no pending/.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".form") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

RegressionFile ReadRegression(const std::filesystem::path& path, std::string& problem) {
    RegressionFile file{path, {}, {}};
    bool read = false;
    const std::string all = FileText(path, read);
    problem.clear();
    if (!read) {
        problem = "cannot be read";
        return file;
    }
    if (all.rfind(kCommentStart, 0) != 0) {
        problem = "its first line is not a comment (\"// what it once broke\")";
        return file;
    }
    // For "// a\n" end is 4, so 2 characters are taken and the leading space goes, leaving "a".
    // Without a line break end is the file's size.
    const std::size_t end = std::min(all.find_first_of("\r\n"), all.size());
    file.comment = all.substr(2, end - 2);
    file.comment.erase(0, file.comment.find_first_not_of(' '));
    file.text = WithoutComment(all);
    return file;
}

std::filesystem::path KeepFailure(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& comment, const std::string& text, bool& written) {
    written = false;
    // The same description with another comment is the same regression.
    for (const std::filesystem::path& where : {folder, folder / "pending"}) {
        for (const std::filesystem::path& path : RegressionPaths(where)) {
            bool read = false;
            // An unreadable file gives an empty string, which cannot equal a text that starts with
            // a line break.
            if (WithoutComment(FileText(path, read)) == "\n" + text) return path;
        }
    }
    const std::filesystem::path path = folder / (name + ".form");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kCommentStart << ' ' << OneLine(comment, 300) << '\n' << text;
    // Closing flushes the buffer, so a write that fails late still shows in the stream's state
    // below.
    out.close();
    if (!out) return {};
    written = true;
    return path;
}

std::string OneLine(const std::string& text, std::size_t most) {
    std::string line = text.substr(0, most);
    std::replace(line.begin(), line.end(), '\r', ' ');
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (text.size() > most) line += " ...";
    return line;
}

}  // namespace tests
