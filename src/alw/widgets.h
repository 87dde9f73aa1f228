// The simple widgets dialogs are assembled from: a line of text, horizontal and vertical
// lines, a framed box with a title in its top edge, a grid of pictures with one selected cell,
// a radio button, an invisible record that hands keys to a listener, and the invisible key
// devourer every dialog ends with. Everything draws on the dialog's canvas; every procedure
// answers D_O_K unless said otherwise.
#ifndef ALW_WIDGETS_H
#define ALW_WIDGETS_H

#include <string>
#include <vector>

#include "alw/allegro_fwd.h"
#include "alw/dialog_component.h"
#include "zul/geometry.h"
#include "zul/point.h"

namespace alw {

class Font;
class KeyboardEventListener;

// One text (its lines as wide as the widest), drawn anti-aliased in the record's colour.
class Label : public DialogComponent {
public:
    typedef int (*ClickHandler)(AllegroDialogBase* dialog, Label* label);

    // As wide as the widest line of the text, one font height tall.
    Label(Font* font, const std::string& text, int color, const zul::Point& position);

    // New text and width; a colour above -1 replaces the colour. The live record follows.
    void setText(const std::string& text, int color);
    const std::string& getText() const { return text_; }
    void setClickHandler(ClickHandler handler) { onClick_ = handler; }
    // Keeps the text within the width from now on (0: no limit): a text wider than that is
    // shown in a smaller size of its face (down to 12 pixels), below that cut with "..."
    // (alw::fit_text), and the whole text becomes the tooltip.
    void setMaxWidth(int width);
    // Drawn ringed (Font::textoutOutlined in the ring that suits the colour): the colour is
    // kept as it is and reads on any background. For colours that mean something, like a
    // player's.
    void setOutlined(bool outlined) { outlined_ = outlined; }
    // The text as shown, and its font.
    const std::string& getShownText() const { return shown_; }
    Font* getShownFont() const { return shownFont_; }

    // The handler's answer; 0 without one.
    int onClick() override;
    int defaultProc(int msg, DIALOG* d, int c) override;
    zul::Rect getTextBox() const override { return getRect(); }
    bool onlyShows() const override { return onClick_ == nullptr; }

private:
    // The shown text and font for the text and the width limit; the record's width follows.
    void fit();

    Font* font_;
    std::string text_;
    ClickHandler onClick_ = nullptr;
    int maxWidth_ = 0;
    bool outlined_ = false;
    Font* shownFont_;
    std::string shown_;
    bool cutTooltip_ = false;
};

// A horizontal line of the record's length; nothing with colour -1. Always opaque.
class StaticLine : public DialogComponent {
public:
    StaticLine(int color, const zul::Point& position, int length);
    int defaultProc(int msg, DIALOG* d, int c) override;
    bool onlyShows() const override { return true; }
};

// A vertical line; nothing with colour -1. Honours the opacity.
class StaticVLine : public DialogComponent {
public:
    StaticVLine(int color, const zul::Point& position, int length);
    int defaultProc(int msg, DIALOG* d, int c) override;
    bool onlyShows() const override { return true; }
};

// A frame, with an optional title standing in a gap of its top edge. Tells the mouse handler
// when the pointer enters and leaves it.
class StaticBoxProc : public DialogComponent {
public:
    typedef int (*MouseHandler)(AllegroDialogBase* dialog, StaticBoxProc* box, bool entered);

    // titleColor -1: the frame's colour.
    StaticBoxProc(Font* font, const zul::Rect& rect, const std::string& title, int frameColor,
                  int titleColor, MouseHandler onMouse);

    // A colour of -1 keeps the title's colour.
    void setTitle(const std::string& title, int color);
    const std::string& getTitle() const { return title_; }

    int defaultProc(int msg, DIALOG* d, int c) override;
    // The title's line box in the top edge.
    zul::Rect getTextBox() const override;
    bool onlyShows() const override { return onMouse_ == nullptr; }

private:
    MouseHandler onMouse_;
    std::string title_;
    int titleColor_;
    Font* font_;
};

// Pictures in a grid of cells with one selected cell (a state above 0), ringed. The states and
// the pictures belong to the caller; a cell without a state entry can be neither selected nor
// clicked.
class GridProc : public DialogComponent {
public:
    // origin: the first cell's top-left corner on the screen. The record covers 200 x 200 at
    // (0, 0) of the dialog.
    GridProc(const zul::Grid& grid, const zul::Point& origin, std::vector<int>* states,
             std::vector<BITMAP*>* images);

    void setAlpha(bool alpha) { alpha_ = alpha; }
    const zul::Grid& getGrid() const { return grid_; }
    const zul::Point& getOrigin() const { return origin_; }

    // A click on a cell that has a state makes it the one selected.
    int defaultProc(int msg, DIALOG* d, int c) override;

private:
    void drawCells();

    zul::Grid grid_;
    zul::Point origin_;
    std::vector<int>* states_;
    std::vector<BITMAP*>* images_;
    bool alpha_ = false;
    std::vector<zul::Point> origins_;
};

// Allegro's radio button on the widget's own record: selecting one clears the others of its
// group.
class RadioButtonProc : public DialogComponent {
public:
    typedef int (*ClickHandler)(AllegroDialogBase* dialog, RadioButtonProc* button);

    // style: Allegro's radio style, 0 round, 1 square.
    RadioButtonProc(const std::string& name, const std::string& caption, const zul::Point& position,
                    int group, int style, bool selected, ClickHandler onClick);

    bool isSelected() const;
    // Selects or clears this button alone (the others of its group are left to the caller).
    void setSelected(bool selected);
    int getGroup() const { return d1; }

    // After a click the handler's answer, when there is one.
    int defaultProc(int msg, DIALOG* d, int c) override;
    // The mark and its caption.
    zul::Rect getTextBox() const override;

private:
    // Where the caption stands beside the mark, as Allegro's radio button puts it.
    zul::Rect captionBox() const;

    std::string caption_;
    ClickHandler onClick_;
};

// Hands every key the player offers it (as a shortcut, to the focus or to everyone) to the
// listener, and the listener's answer back. A dialog that adds one with itself as the
// listener hears every key no widget used.
class KeyboardProc : public DialogComponent {
public:
    explicit KeyboardProc(KeyboardEventListener* listener);
    int defaultProc(int msg, DIALOG* d, int c) override;
};

// Eats every key offered to everyone (D_USED_CHAR), so that the player's own key handling
// never runs. construct adds one behind every dialog's widgets.
class KeyDevourerProc : public DialogComponent {
public:
    KeyDevourerProc();
    int defaultProc(int msg, DIALOG* d, int c) override;
};

}  // namespace alw

#endif
