// Files and folders: whole text files, folder listings, and handing a document or web
// address to the desktop to open.
#ifndef ZUL_DIR_H
#define ZUL_DIR_H

#include <string>
#include <vector>

namespace zul {
namespace dir {

// A file of the system, loaded when it is made.
class File {
public:
    virtual ~File();
    virtual bool load() = 0;
    virtual void save() = 0;
    virtual bool loaded() const = 0;
    virtual const std::string& content() const = 0;
    virtual const std::string& text() const = 0;
};

// A text file read whole at construction. A missing file is no error: loaded() tells.
class ReadOnlyFile : public File {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile() override;

    // Reads the file as text (a '\r' before '\n' dropped, cut at the first zero byte).
    // When it cannot be opened, loaded is false and the content stays as it was.
    bool load() override;
    // A read-only file writes nothing.
    void save() override;
    bool loaded() const override { return loaded_; }
    const std::string& content() const override { return content_; }
    const std::string& text() const override { return content_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string content_;
    bool loaded_ = false;
};

// Reads the bytes of a file as they are; false when it cannot be opened or read.
bool read_file_bytes(const std::string& path, std::string& bytes);

// What reading bytes in text mode gives: each '\r' before a '\n' dropped, and the text cut at
// the first zero byte.
std::string text_from_bytes(const std::string& bytes);

// Appends the paths of the regular files of folder to out; with recursive, then those of each
// subfolder in turn (a folder's own files before its subfolders'). Each path is the folder,
// a '/' (unless the folder ends with one) and the entry's name. Answers false when the listing
// failed; what was appended before the failure stays.
bool list_files(const std::string& folder, std::vector<std::string>& out, bool recursive);

// The walk behind list_files. mode 0 takes regular files, 1 folders, 2 both, anything else
// nothing. File system errors are thrown (std::filesystem::filesystem_error).
void list_files_impl(const std::string& folder, std::vector<std::string>& out, int mode, bool recursive);

}  // namespace dir

// Asks the desktop to open a web page (an "http://" or "https://" address) or an existing
// regular file with the program registered for it, without waiting. Anything else is refused
// with a Warning line; a failed start is logged. No shell is involved.
void shell_open(const std::string& target);

}  // namespace zul

#endif
