// The pointer position the whole program reads, and the thread that scales the pointer's speed
// in full-screen mode.
//
// While installed, a monitor thread keeps a position of its own and, every 5 ms, moves it by
// the sensitivity times the distance Allegro's pointer has travelled since the last pass
// (rounded away from zero, so a one-pixel move always passes), then puts Allegro's pointer
// back onto it. get_x and get_y give that position while the thread is installed and Allegro's
// own position otherwise.
//
// install and deinstall run on one thread (start-up's main thread); get_x and get_y may be
// called from any thread.
#ifndef ALW_MOUSE_H
#define ALW_MOUSE_H

namespace alw {
namespace mouse {

// Starts the monitor thread; nothing when it runs already.
void install();
// Stops the monitor thread and waits for it; nothing when it does not run. The readers fall
// back to Allegro's position. The kept position stays for a later install.
void deinstall();
bool is_installed();

// The factor applied to the pointer's movements, given as a float and kept widened to double
// (the default 0.6 is kept as 0.6000000238418579). 1.0 until set.
void set_sensitivity(float sensitivity);
double get_sensitivity();

// The pointer position: the monitor's while it is installed (truncated toward zero), else
// Allegro's mouse_x / mouse_y.
int get_x();
int get_y();

// One coordinate of one pass: the step from the kept coordinate toward Allegro's, scaled and
// rounded away from zero (ceiling from 0 up, floor below 0).
double scaled_step(int allegro, double kept, double sensitivity);

// One pass of the monitor on a kept position: when the pointer lies inside the screen
// rectangle (0, 0) .. size, both ends included, and the scaled step is not zero, the kept
// position moves by it and the answer is true (Allegro's pointer must follow).
struct Position {
    double x = 0.0;
    double y = 0.0;
};
bool monitor_step(Position& kept, int allegroX, int allegroY, double sensitivity, int pointerX,
                  int pointerY, int screenW, int screenH);

}  // namespace mouse
}  // namespace alw

#endif
