/*
 * Provides small services over Allegro. StreamRedirector swaps a stream's buffer for a file's for
 * the redirector's lifetime. dump_allegro_config uses it to write Allegro's detected settings, and
 * the graphics modes of each listed driver, into a file. find_files collects the names that match
 * a wildcard pattern through Allegro's directory search.
 */
#include "alw/allegro_config.h"

#include <allegro.h>

#include <algorithm>
#include <iostream>

namespace alw {

StreamRedirector::StreamRedirector(std::ostream& stream, std::string path, Mode mode)
    : stream_(stream), path_(std::move(path)), oldBuffer_(nullptr),
      file_(path_, mode == Mode::Append ? std::ios::out | std::ios::app
                                        : std::ios::out | std::ios::trunc) {
    // rdbuf returns the previous buffer, which is kept so the destructor can restore it.
    oldBuffer_ = stream_.rdbuf(file_.rdbuf());
}

StreamRedirector::~StreamRedirector() {
    // The old buffer is restored first, so the stream never refers to the file's buffer after
    // file_ is closed and destroyed.
    stream_.rdbuf(oldBuffer_);
    file_.close();
}

std::string display_switch_mode_name(int mode) {
    switch (mode) {
    case SWITCH_NONE:
        return "SWITCH_NONE";
    case SWITCH_PAUSE:
        return "SWITCH_PAUSE";
    case SWITCH_AMNESIA:
        return "SWITCH_AMNESIA";
    case SWITCH_BACKGROUND:
        return "SWITCH_BACKGROUND";
    case SWITCH_BACKAMNESIA:
        return "SWITCH_BACKAMNESIA";
    default:
        return "Unknown";
    }
}

std::string driver_id_name(int id) {
    // The id is made unsigned so that right shifts bring in zero bits rather than sign bits.
    // Example: AL_ID('D', 'X', 'A', 'C') gives "DXAC", with i = 0 shifting by 24 to reach 'D'.
    const auto bits = static_cast<unsigned int>(id);
    std::string name(4, ' ');
    for (int i = 0; i < 4; ++i)
        name[i] = static_cast<char>((bits >> (8 * (3 - i))) & 0xFF);
    return name;
}

void dump_gfx_modes(StreamRedirector& redirector, int driver) {
    std::ostream& out = redirector.stream();
    // A null list means the driver cannot report modes; a list that is returned is destroyed after
    // printing.
    GFX_MODE_LIST* list = get_gfx_mode_list(driver);
    if (!list) {
        out << driver_id_name(driver) << " driver not available" << "\n";
        return;
    }
    out << "\nAvailable GFX Modes for " << driver_id_name(driver) << " driver:" << "\n";
    for (int i = 0; i < list->num_modes; ++i) {
        const GFX_MODE& mode = list->mode[i];
        out << "\tWidth: " << mode.width << " Height: " << mode.height << " Bpp " << mode.bpp
            << "\n";
    }
    destroy_gfx_mode_list(list);
}

void dump_allegro_config(const std::string& path) {
    // An empty vendor string is reported as "Unknown".
    const std::string vendor = cpu_vendor[0] != '\0' ? std::string(cpu_vendor) : "Unknown";
    // Until this function returns, everything written to std::cout, including what dump_gfx_modes
    // writes, goes into the file.
    StreamRedirector redirector(std::cout, path);
    const int mousePoll = mouse_needs_poll();
    const int keyboardPoll = keyboard_needs_poll();
    const int windowed = is_windowed_mode() ? 1 : 0;
    const int refreshRate = get_refresh_rate();
    const int conversion = get_color_conversion();
    const int depth = get_color_depth();
    const int switchMode = get_display_switch_mode();

    std::cout << "Allegro Configuration" << "\n"
              << "--------------------" << "\n\n"
              << "Color Depth:\t" << depth << "\n"
              << "Color Conversion:\t" << conversion << "\n"
              << "Refresh Rate:\t" << refreshRate << "\n"
              << "Display Switch Mode:\t" << display_switch_mode_name(switchMode) << "\n"
              << "GFX Capabilities:\t" << gfx_capabilities << "\n"
              << "Is Window Mode:\t" << windowed << "\n"
              << "Keyboard Needs Pool:\t" << keyboardPoll << "\n"
              << "Mouse Needs Pool:\t" << mousePoll << "\n\n"
              << "Cpu Vendor:\t" << vendor << "\n"
              << "Cpu Family:\t" << cpu_family << "\n"
              << "Cpu Model:\t" << cpu_model << "\n\n";

    // The drivers of the Windows build (DirectX accelerated, safe, soft, windowed, overlay and
    // GDI) are listed for comparable reports; on this platform they report "not available".
    // The X11 drivers follow.
    const int drivers[] = {AL_ID('D', 'X', 'A', 'C'), AL_ID('D', 'X', 'S', 'A'),
                           AL_ID('D', 'X', 'S', 'O'), AL_ID('D', 'X', 'W', 'N'),
                           AL_ID('D', 'X', 'O', 'V'), AL_ID('G', 'D', 'I', 'B'),
                           GFX_XWINDOWS,              GFX_XWINDOWS_FULLSCREEN};
    // Each driver's modes, or a line saying it is not available, are appended in the order of the
    // array.
    for (int driver : drivers)
        dump_gfx_modes(redirector, driver);
    // The flush happens while std::cout still points at the file, before the redirector restores
    // its old buffer.
    std::cout.flush();
}

void find_files(const std::string& pattern, std::vector<std::string>& names) {
    al_ffblk info;
    // When nothing matches, names is left untouched and no search handle is open, so al_findclose
    // is not called.
    if (al_findfirst(pattern.c_str(), &info, FA_ALL) != 0)
        return;
    // Remembers where this call's names begin, so that the sort reorders only them and earlier
    // entries keep their order.
    const auto firstNew = static_cast<std::ptrdiff_t>(names.size());
    do {
        names.emplace_back(info.name);
    } while (al_findnext(&info) == 0);
    al_findclose(&info);
    // The system's order is arbitrary here; the lists this feeds must not change between runs.
    std::sort(names.begin() + firstNew, names.end());
}

}  // namespace alw
