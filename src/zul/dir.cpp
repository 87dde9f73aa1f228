/*
 * Reads whole files, lists folders through std::filesystem, and hands web addresses or existing
 * files to xdg-open. ReadOnlyFile loads through read_file_bytes, which keeps the raw bytes, and
 * text_from_bytes, which turns them into text. list_files wraps the throwing walk list_files_impl
 * and turns any exception into false.
 */
#include "zul/dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "zul/format.h"
#include "zul/log.h"
#include "zul/platform.h"

namespace fs = std::filesystem;

namespace zul {
namespace dir {

File::~File() = default;

// Loading happens here, so a missing file gives an object whose loaded() is false instead of an
// exception.
ReadOnlyFile::ReadOnlyFile(const std::string& path) : path_(path) { load(); }

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::load() {
    std::string bytes;
    // content_ is left untouched here, so a failed reload still leaves the earlier text readable.
    if (!read_file_bytes(path_, bytes)) {
        loaded_ = false;
        return false;
    }
    content_ = text_from_bytes(bytes);
    loaded_ = true;
    return true;
}

void ReadOnlyFile::save() {}

bool read_file_bytes(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    // A failed read (a folder, an I/O error) throws out of the stream buffer itself.
    try {
        // The extra parentheses keep this from being parsed as a function declaration.
        std::string read(std::istreambuf_iterator<char>(in), (std::istreambuf_iterator<char>()));
        if (in.bad())
            return false;
        bytes.swap(read);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string text_from_bytes(const std::string& bytes) {
    // find gives npos when there is no zero byte, so min falls back to the whole size; for "ab\0c"
    // end is 2.
    const std::string::size_type end = std::min(bytes.find('\0'), bytes.size());
    std::string text;
    text.reserve(end);
    for (std::string::size_type i = 0; i < end; ++i) {
        // A '\r' is dropped only when its '\n' lies before the cut: "a\r\nb" gives "a\nb", but
        // "a\r" followed by a zero byte keeps the '\r'.
        if (bytes[i] == '\r' && i + 1 < end && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

bool list_files(const std::string& folder, std::vector<std::string>& out, bool recursive) {
    try {
        list_files_impl(folder, out, 0, recursive);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void list_files_impl(const std::string& folder, std::vector<std::string>& out, int mode, bool recursive) {
    // Avoids a doubled separator: "data/" and "data" both give entries like "data/x".
    const bool endsWithSeparator = !folder.empty() && folder.back() == '/';
    const std::string prefix = endsWithSeparator ? folder : folder + "/";
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        bool take = false;
        if (mode == 0)
            take = entry.is_regular_file();
        else if (mode == 1)
            take = entry.is_directory();
        else if (mode == 2)
            take = entry.is_regular_file() || entry.is_directory();
        if (take)
            out.push_back(prefix + entry.path().filename().string());
    }
    if (!recursive)
        return;
    // Subfolders come from a second, non-recursive listing in mode 1, so each subfolder's whole
    // tree follows the folder's own entries, depth first.
    std::vector<std::string> folders;
    list_files_impl(folder, folders, 1, false);
    for (const std::string& sub : folders) {
        std::vector<std::string> found;
        list_files_impl(sub, found, mode, recursive);
        out.insert(out.end(), found.begin(), found.end());
    }
}

}  // namespace dir

namespace {

bool starts_with_no_case(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::string::size_type i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

void shell_open(const std::string& target) {
    std::string argument;
    std::error_code ec;
    if (starts_with_no_case(target, "http://") || starts_with_no_case(target, "https://")) {
        argument = target;
    } else if (!target.empty() && fs::is_regular_file(target, ec)) {
        // An absolute path never looks like an option to the opener.
        argument = fs::absolute(target, ec).string();
    }
    // A failed check or a failed fs::absolute leaves this empty, so such targets are refused too.
    if (argument.empty()) {
        ZUL_LOG_WARNING("zul::shell_open")
            << Format("shell_open() -> refused {%1%}: neither a web address nor an existing file") % target;
        return;
    }
    std::string error;
    if (!platform::spawn_detached({"xdg-open", argument}, error))
        ZUL_LOG_ERROR("zul::shell_open") << Format("shell_open() -> starting xdg-open for {%1%} failed: %2%") % argument % error;
}

}  // namespace zul
