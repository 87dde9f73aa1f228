// The root of everything that runs on one of Allegro's GUI players (dialogs and menus), one
// update per frame.
#ifndef ALW_UI_INTERFACE_H
#define ALW_UI_INTERFACE_H

namespace alw {

class AllegroUIInterface {
public:
    virtual ~AllegroUIInterface() = default;
    // One update of the player; 0 once it has ended. closingObject receives what ended it.
    virtual int doUpdate(int& closingObject, bool shutdownWhenDone) = 0;
    // Makes the next update redraw everything.
    virtual int requestScreenUpdate() = 0;
};

}  // namespace alw

#endif
