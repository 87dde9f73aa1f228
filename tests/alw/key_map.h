// Test helper: keys outside the keyboard map of the test's X server. xdotool types such a key
// by binding it to a spare key code for the moment of the press and taking the binding back at
// once; a client that reads the press after the mapping has changed back (Xlib looks the key
// up in the newest mapping it has heard of) gets no character. Bound for good instead, the key
// reads the same whenever the window's thread gets to it.
#ifndef QV_TESTS_ALW_KEY_MAP_H
#define QV_TESTS_ALW_KEY_MAP_H

#include <string>

namespace qvtest {

// Makes the key (an X key name such as "eacute") one of the keyboard map's, on a key code that
// had no key, unless the map has it already; true when the map has it afterwards.
bool bind_key_for_good(const std::string& name);

}  // namespace qvtest

#endif
