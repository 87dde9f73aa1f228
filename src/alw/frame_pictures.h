// Pictures kept from one frame to the next by a key, for a screen that draws the same costly
// pictures frame after frame (a text set on its box, a copy out of a datafile): a picture is
// made when its key is first asked for and stays the same while the key does. What a frame did
// not ask for is let go when the frame ends (endFrame), so the cache never holds more than one
// frame's pictures; all are made again when the draw watcher changes (draw_watcher_serial), so
// that a watcher installed since hears what is drawn on them. Used on the frames' thread only.
#ifndef ALW_FRAME_PICTURES_H
#define ALW_FRAME_PICTURES_H

#include <map>

#include "alw/drawn_text.h"

namespace alw {

// Picture is a handle that owns its picture (alw::albitmap, a shared pointer to one).
template <class Key, class Picture>
class FramePictures {
public:
    // The picture of the key; when the cache lacks it, make(Picture&) makes it in its place
    // (where it stays: a copy would be another picture to the watcher).
    template <class Make>
    const Picture& get(const Key& key, Make make) {
        const unsigned serial = draw_watcher_serial();
        if (serial != serial_) {
            kept_.clear();
            serial_ = serial;
        }
        const auto [found, added] = kept_.try_emplace(key);
        if (added)
            make(found->second.picture);
        found->second.used = true;
        return found->second.picture;
    }
    // Lets go of the pictures the frame did not ask for.
    void endFrame() {
        for (auto it = kept_.begin(); it != kept_.end();) {
            if (!it->second.used) {
                it = kept_.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }
    // Lets go of all (before Allegro goes).
    void clear() { kept_.clear(); }

private:
    struct Kept {
        Picture picture;
        bool used = false;
    };
    std::map<Key, Kept> kept_;
    unsigned serial_ = draw_watcher_serial();
};

}  // namespace alw

#endif
