// Allegro for the sound tests: installed once per test program without a system driver
// (SYSTEM_NONE), as on a machine without a display; its sound then has only the null driver.
#ifndef QV_TESTS_SOUND_ALLEGRO_NONE_H
#define QV_TESTS_SOUND_ALLEGRO_NONE_H

#include <allegro.h>

#include <cerrno>
#include <cstdlib>

namespace qvtest {

inline bool install_allegro_without_display() {
    static const bool installed = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    return installed;
}

}  // namespace qvtest

#endif
