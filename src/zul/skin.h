// What lies under and over the dialogs of a screen: a skin draws its background layer before
// the dialogs and its foreground layer after them, once per frame.
#ifndef ZUL_SKIN_H
#define ZUL_SKIN_H

namespace zul {
namespace gfx {

class Skin {
public:
    virtual ~Skin() = default;
    virtual void drawBackground() = 0;
    virtual void drawForeground() = 0;
};

}  // namespace gfx
}  // namespace zul

#endif
