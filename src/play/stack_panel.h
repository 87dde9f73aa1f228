// The army stack panel: the selected army's units in two rows of ten 40-pixel slots from the
// layout's "stack_pos", each with its battle picture, a square behind the selected units
// (green while the unit can still act, rose when not), the hit-point and armour bars while
// "Show Health/Armour" is on, and its status icons; a transport also shows the army it
// carries.
#ifndef QV_PLAY_STACK_PANEL_H
#define QV_PLAY_STACK_PANEL_H

class Army;

// Draws the army's panel on the panel target bitmap; nothing for null.
void draw_stack_panel(const Army* army);
// Lets go of the units' pictures the panel keeps between frames.
void release_stack_panel_pictures();

#endif
