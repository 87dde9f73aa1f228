// What the play screen offers the shell and the toolkit: the held flags of the left Ctrl and
// Shift keys (the keyboard's low-level callback keeps them).
#ifndef QV_APP_PLAY_SERVICES_H
#define QV_APP_PLAY_SERVICES_H

// Allegro's low-level keyboard callback: scancode 117 is left Ctrl, 115 left Shift; bit 7 set
// means released. Called from Allegro's input thread.
void track_modifier_keys(int scancode);
bool left_ctrl_held();
bool left_shift_held();

#endif
