/*
 * Loads the technical configuration into `configuration`, applies its immediate settings, and
 * provides the current screen size and centring helpers built on centre_offset.
 */
#include "app/screen_utils.h"

#include <allegro.h>

#include <memory>

#include "alw/double_buffer.h"
#include "app/common/quorvane_config.h"
#include "zul/system.h"

void read_config(const std::string& path) {
    configuration = std::make_shared<QuorvaneConfig>(path);
    dialog_alpha = configuration->get_config_dialog_alpha();
    configuration->get_config_screen_x();
    configuration->get_config_screen_y();
    configuration->get_config_color_depth();
    configuration->get_config_mouse_sensitivity();
    configuration->get_config_map_scroll_speed();
    configuration->get_config_army_speed();
    alw::DoubleBuffer::draw_own_mouse(configuration->get_config_mouse() == "QV");
    const std::string sleep = configuration->get_config_sleep();
    if (sleep == "ALLEGRO")
        zul::system::set_sleep_method_allegro();
    else if (sleep == "WIN32")
        zul::system::set_sleep_method_win32();
    else if (sleep == "LIBC")
        zul::system::set_sleep_method_libc();
    else
        zul::system::set_sleep_method_none();
}

zul::Point screen_size() {
    // Both the driver and the screen bitmap must exist before SCREEN_W and SCREEN_H are read.
    if (!gfx_driver || !screen)
        return zul::Point(0, 0);
    return zul::Point(SCREEN_W, SCREEN_H);
}

// An outer of 800 and an inner of 300 give 250; an inner of 900 gives 0, so a box larger than its
// frame sits at the frame's left or top edge.
int centre_offset(int outer, int inner) { return outer > inner ? (outer - inner) / 2 : 0; }

zul::Point centre_position(const zul::Point& outer, const zul::Point& inner) {
    return zul::Point(centre_offset(outer.x, inner.x), centre_offset(outer.y, inner.y));
}

zul::Point centre_on_screen(const zul::Point& size) { return centre_position(screen_size(), size); }
