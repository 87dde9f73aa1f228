// What the play screen offers the shell and the toolkit: the held flags of the left Ctrl and
// Shift keys (shift_held, ctrl_held of app/common/army_move.h), kept by the keyboard's
// low-level callback.
#ifndef QV_APP_PLAY_SERVICES_H
#define QV_APP_PLAY_SERVICES_H

// Allegro's low-level keyboard callback: scancode 117 is left Ctrl, 115 left Shift; bit 7 set
// means released. Called from Allegro's input thread.
void track_modifier_keys(int scancode);

#endif
