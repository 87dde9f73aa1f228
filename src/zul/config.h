// Key=value configuration files.
//
// One setting a line, "key = value"; keys are matched exactly and the first line of a key
// counts. Empty lines are skipped (and vanish when the file is written back); a non-empty line
// without exactly one '=' is malformed and makes the lookups that reach it fail. There are no
// comments. Lines keep their order and text when written back, except a line whose value was
// set.
#ifndef ZUL_CONFIG_H
#define ZUL_CONFIG_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zul/exceptions.h"

namespace zul {

// Remove leading / trailing whitespace (space, \t, \n, \v, \f, \r) in place.
std::string& trim_left(std::string& text);
std::string& trim_right(std::string& text);

// The lines of a configuration text and a cursor over them.
class ConfigParser {
public:
    // Parses *content at once. Both pointers must outlive the parser.
    ConfigParser(std::string* content, const std::string* name);
    virtual ~ConfigParser();
    ConfigParser(const ConfigParser&) = delete;
    ConfigParser& operator=(const ConfigParser&) = delete;

    // The (key, value) pair of the line at the cursor, trimmed, and the cursor moves on.
    // Throws StopIterationException past the last line, ConfigInvalidException for a line
    // without exactly one '='.
    virtual std::pair<std::string, std::string> next();

    // Makes text the content and its non-empty lines the lines; the cursor goes back to 0.
    virtual void parse(const std::string& text);

    // Gives the line at index the new value, its key part kept exactly as it stood. An index
    // past the lines does nothing; a malformed line throws ConfigInvalidException.
    void setValue(std::uint32_t index, const std::string& value);

    const std::vector<std::string>& lines() const { return lines_; }
    std::uint32_t cursor() const { return cursor_; }
    void setCursor(std::uint32_t cursor) { cursor_ = cursor; }

private:
    std::vector<std::string> lines_;
    std::string* content_;
    std::uint32_t cursor_ = 0;
    const std::string* name_;
};

// A configuration file, read once at construction.
class Config {
public:
    // Loads the file. With createIfMissing, a missing or empty file gets defaultText, which
    // is then written to the path. Throws ConfigLoadingException (cannot be opened),
    // ConfigEmptyException (empty) or ConfigSavingException (cannot be created).
    Config(const std::string& path, const std::string& defaultText, bool createIfMissing);
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    void load();
    // Writes every line followed by a line feed. The old file is replaced only once the new
    // one is complete. Throws ConfigSavingException when it cannot be written.
    void save();

    // The value of the first line of key. Throws PropertyNotFoundException when no line has
    // it, and ConfigInvalidException when a malformed line stands before it.
    std::string findProperty(const std::string& key);
    // findProperty's value, or defaultValue when it fails for any reason.
    std::string getProperty(const std::string& key, const std::string& defaultValue);
    // Gives a key that has a non-empty value a new value. An absent key or an empty value is
    // left alone (no line is added). Only save writes the file.
    void setProperty(const std::string& key, const std::string& value);
    // Gives the key the value, whatever it held; a key without a line gets one at the end.
    // Only save writes the file.
    void putProperty(const std::string& key, const std::string& value);

    const std::string& path() const { return path_; }
    const std::string& content() const { return content_; }
    const ConfigParser& parser() const { return parser_; }

private:
    std::string path_;
    std::string defaultText_;
    std::string content_;
    bool createIfMissing_;
    ConfigParser parser_;
};

}  // namespace zul

#endif
