/*
 * Copies the map view out of the back buffer into a JPEG; only when that file then exists is a
 * message posted and the file handed to the after-action report.
 */
#include "app/screenshot.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <filesystem>
#include <system_error>

#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "app/common/turn_services.h"
#include "app/resolution_config.h"
#include "world/message_log.h"

const char* const screenshot_file = "replay/screen.jpg";

namespace {

constexpr int kCellPixels = 40;

}  // namespace

void save_screenshot(bool shift) {
    if (!alw::DoubleBuffer::isInitialized())
        return;
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    if (buffer == nullptr)
        return;
    // A fresh read: the layout of the graphics mode in use now.
    ResolutionConfig layout;
    layout.load();
    // Cells times 40 pixels: a view 20 cells across gives 800 pixels.
    const int width = layout.tilesOnScreen.x * kCellPixels;
    const int height = layout.tilesOnScreen.y * kCellPixels;
    if (width <= 0 || height <= 0)
        return;
    alw::albitmap picture(create_bitmap_ex(bitmap_color_depth(buffer), width, height));
    if (picture.empty())
        return;
    // Blit clips to the buffer, so any part of the rectangle beyond it stays cleared rather than
    // holding leftover pixels.
    clear_bitmap(picture.get());
    blit(buffer, picture.get(), layout.mapPos.x, layout.mapPos.y, 0, 0, width, height);
    save_jpg(screenshot_file, picture.get(), nullptr);
    // The error_code overload returns false instead of throwing when the file cannot be checked.
    std::error_code error;
    if (!std::filesystem::is_regular_file(screenshot_file, error))
        return;
    qvx::Msg::post("Screenshot saved");
    qvx::play_screen().afterActionReportDialog(screenshot_file, shift);
}
