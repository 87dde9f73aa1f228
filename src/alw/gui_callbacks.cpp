/*
 * Holds the single table in force; readers get a copy, and setting swaps the whole table at once.
 */
#include "alw/gui_callbacks.h"

namespace alw {

namespace {
GuiCallbacks g_gui_callbacks;
}

GuiCallbacks get_gui_callbacks() { return g_gui_callbacks; }

GuiCallbacks set_gui_callbacks(const GuiCallbacks& callbacks) {
    const GuiCallbacks previous = g_gui_callbacks;
    g_gui_callbacks = callbacks;
    return previous;
}

}  // namespace alw
