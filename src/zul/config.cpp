/*
 * Reads, looks up, changes and writes back key=value settings. Config::load reads the file, or
 * takes the default text, and hands it to ConfigParser, which keeps the non-empty lines and a
 * cursor. Each lookup rewinds the cursor and calls next until the key matches, which leaves the
 * cursor one past that line. setProperty and putProperty change the line at cursor() - 1. Changes
 * stay in the lines until save replaces the file.
 */
#include "zul/config.h"

#include "zul/dir.h"
#include "zul/platform.h"
#include "zul/split.h"

namespace zul {

std::string& trim_left(std::string& text) {
    std::string::size_type i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    text.erase(0, i);
    return text;
}

std::string& trim_right(std::string& text) {
    std::string::size_type n = text.size();
    while (n > 0 && is_space(text[n - 1]))
        --n;
    text.erase(n);
    return text;
}

// Inside Config the content is still empty here, so the parser holds no lines until load parses
// the file.
ConfigParser::ConfigParser(std::string* content, const std::string* name) : content_(content), name_(name) {
    parse(*content_);
}

ConfigParser::~ConfigParser() = default;

std::pair<std::string, std::string> ConfigParser::next() {
    if (cursor_ >= lines_.size())
        throw StopIterationException();
    // The cursor moves on before the line is checked, so a malformed line is also passed over.
    const std::string& line = lines_[cursor_++];
    std::vector<std::string> pieces;
    split(line, '=', pieces);
    if (pieces.size() != 2)
        throw ConfigInvalidException(*name_);
    // Both sides lose surrounding whitespace, so the line " speed = 3 " gives ("speed", "3").
    trim_right(trim_left(pieces[0]));
    trim_right(trim_left(pieces[1]));
    return {pieces[0], pieces[1]};
}

void ConfigParser::parse(const std::string& text) {
    *content_ = text;
    lines_.clear();
    split(*content_, '\n', lines_);
    // Only lines with no characters at all are dropped; a line of spaces stays.
    std::vector<std::string> kept;
    for (std::string& line : lines_)
        if (!line.empty())
            kept.push_back(std::move(line));
    lines_.swap(kept);
    cursor_ = 0;
}

void ConfigParser::setValue(std::uint32_t index, const std::string& value) {
    if (index >= lines_.size())
        return;
    std::vector<std::string> pieces;
    split(lines_[index], '=', pieces);
    if (pieces.size() != 2)
        throw ConfigInvalidException(*name_);
    // The key piece keeps its spaces and the value is joined bare, so "speed = 3" set to 5 becomes
    // "speed =5".
    lines_[index] = pieces[0] + "=" + value;
}

Config::Config(const std::string& path, const std::string& defaultText, bool createIfMissing)
    : path_(path), defaultText_(defaultText), createIfMissing_(createIfMissing), parser_(&content_, &path_) {
    load();
}

void Config::load() {
    std::string bytes;
    const bool opened = dir::read_file_bytes(path_, bytes);
    // An empty file is handled like a missing one.
    if (opened && !bytes.empty()) {
        parser_.parse(dir::text_from_bytes(bytes));
        return;
    }
    if (!createIfMissing_) {
        if (opened)
            throw ConfigEmptyException(path_);
        throw ConfigLoadingException(path_);
    }
    parser_.parse(defaultText_);
    // The default is written at once; a failure throws ConfigSavingException out of the
    // constructor.
    save();
}

void Config::save() {
    std::string data;
    // The file is written from the lines, not the content, so dropped empty lines vanish and set
    // values appear.
    for (const std::string& line : parser_.lines()) {
        data += line;
        data += '\n';
    }
    if (!platform::replace_file(path_, data))
        throw ConfigSavingException(path_);
}

std::string Config::findProperty(const std::string& key) {
    parser_.setCursor(0);
    try {
        for (;;) {
            std::pair<std::string, std::string> entry = parser_.next();
            if (entry.first == key)
                return entry.second;
        }
    } catch (const StopIterationException&) {
        // Reaching the end without a match becomes PropertyNotFoundException; a
        // ConfigInvalidException from a malformed line passes through.
        throw PropertyNotFoundException(key);
    }
}

std::string Config::getProperty(const std::string& key, const std::string& defaultValue) {
    try {
        return findProperty(key);
    } catch (...) {
        return defaultValue;
    }
}

void Config::putProperty(const std::string& key, const std::string& value) {
    try {
        findProperty(key);
    } catch (const PropertyNotFoundException&) {
        // An absent key is appended as "key = value" and the whole text is parsed again, which
        // rewinds the cursor.
        std::string text;
        for (const std::string& line : parser_.lines())
            text += line + "\n";
        parser_.parse(text + key + " = " + value + "\n");
        return;
    }
    parser_.setValue(parser_.cursor() - 1, value);
}

void Config::setProperty(const std::string& key, const std::string& value) {
    // With an empty default, a non-empty answer can only come from a found line, so the cursor
    // stands one past it when setValue runs.
    if (getProperty(key, "").empty())
        return;
    parser_.setValue(parser_.cursor() - 1, value);
}

}  // namespace zul
