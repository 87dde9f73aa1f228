// Small services over Allegro: a standard output stream redirected into a file, the report of
// the configuration Allegro found, and the file names that match a wildcard pattern.
#ifndef ALW_ALLEGRO_CONFIG_H
#define ALW_ALLEGRO_CONFIG_H

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace alw {

// Points a stream at a file for its own lifetime, then back at its old target.
class StreamRedirector {
public:
    enum class Mode { Truncate, Append };

    // Opens the file (emptied, or for appending) and points the stream at it.
    StreamRedirector(std::ostream& stream, std::string path, Mode mode = Mode::Truncate);
    ~StreamRedirector();
    StreamRedirector(const StreamRedirector&) = delete;
    StreamRedirector& operator=(const StreamRedirector&) = delete;

    std::ostream& stream() { return stream_; }
    const std::string& path() const { return path_; }
    // False when the file could not be opened (the stream's output is then lost).
    bool isOpen() const { return file_.is_open(); }

private:
    std::ostream& stream_;
    std::string path_;
    std::streambuf* oldBuffer_;
    std::ofstream file_;
};

// Writes the report of the graphics and input configuration to the file at the path.
void dump_allegro_config(const std::string& path);
// Appends the graphics modes of one Allegro driver (or that it is not available).
void dump_gfx_modes(StreamRedirector& redirector, int driver);
// "SWITCH_NONE" ... "SWITCH_BACKAMNESIA"; "Unknown" for any other value.
std::string display_switch_mode_name(int mode);
// The four characters of a driver id, most significant byte first.
std::string driver_id_name(int id);
// Appends the names (without folder) of the entries that match the pattern, sorted by name;
// the list is not cleared first.
void find_files(const std::string& pattern, std::vector<std::string>& names);

}  // namespace alw

#endif
