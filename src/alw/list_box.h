// The toolkit's list box: a column of strings, one per row of the font's height, with one
// selected row, a scroll position moved by the mouse wheel and a mark per item that hatches
// its row. A click selects the row under the pointer, the release over a row chooses it (the
// chosen callback); only rows wholly inside the box are drawn or can be clicked. It takes no
// keys. The combo box is made of two of them.
//
// A row keeps inside its box: a text too wide for it is cut with "..." (measured with the
// list's font) at its end, or in its middle for a list of names that differ near their end
// (files: "two_fords_ho...turn_12.sav"). While the pointer rests on such a row the list's
// tooltip is the whole text (before the list's own tooltip, if it has one), beside that row.
//
// Used on the render thread, under the dialog's mutex.
#ifndef ALW_LIST_BOX_H
#define ALW_LIST_BOX_H

#include <string>
#include <utility>
#include <vector>

#include "alw/dialog_component.h"
#include "zul/geometry.h"

namespace alw {

class Font;

// The six colours list boxes, combo boxes and text inputs are drawn in.
struct WidgetColors {
    enum { eRow = 0, eSelectedRow = 1, eBackground = 2, eText = 3, eSelectedOutline = 4, eFrame = 5, eCount = 6 };

    // The standard look: parchment rows, a darker selected row, dark brown text. Needs the
    // colour depth (makecol).
    WidgetColors();

    int colors[eCount];
};

class ListProc : public DialogComponent {
public:
    typedef int (*ChosenCallback)(AllegroDialogBase* dialog, ListProc* list);
    typedef int (*MouseCallback)(AllegroDialogBase* dialog, ListProc* list, bool entered);
    typedef int (*FocusCallback)(AllegroDialogBase* dialog, ListProc* list, bool got);
    // (selected index, scroll: the item in the top row)
    typedef std::pair<int, int> Selection;
    // Where a row too wide for the list loses its letters.
    enum class Cut { eEnd, eMiddle };

    // rect: relative to the dialog. hoverSelect: the selection follows the pointer.
    ListProc(Font* font, const zul::Rect& rect, const std::vector<std::string>& items, Selection selection,
             ChosenCallback onChosen, MouseCallback onMouse, const WidgetColors& colors, bool hoverSelect);

    // New items with that selection; every mark is cleared. No items: nothing selected.
    void setItems(const std::vector<std::string>& items, Selection selection);
    // Moves and resizes the box; rows stay one font height tall.
    void setRect(const zul::Rect& rect);
    void setFocusHandler(FocusCallback onFocus) { onFocus_ = onFocus; }
    // eEnd unless set.
    void setCut(Cut cut);
    // The list's own tooltip, shown where no cut row is under the pointer.
    void setToolTip(const std::string& text) override;

    int getSelectedIndex() const { return selected_; }
    Selection getSelection() const { return Selection(selected_, scroll_); }
    // Null (or "") when nothing valid is selected.
    const std::string* getSelectedItem() const;
    std::string getSelectedText() const;
    std::vector<std::string> getItems() const { return items_; }
    const std::vector<std::string>& items() const { return items_; }
    bool isEmpty() const { return items_.empty(); }
    int getScroll() const { return scroll_; }
    // Marks an item (its row is hatched); an index past the end changes nothing.
    void setItemEnabled(int index, bool enabled);
    bool isSelectedItemEnabled() const;
    Font* getFont() const { return font_; }
    // The text the item's row shows in a row of that width: the item, or the item cut with
    // "..." (at its end or in its middle, as set) when it is wider than the room the row leaves
    // it. "" for an index past the end.
    const std::string& getShownText(int index, int rowWidth);

    int defaultProc(int msg, DIALOG* d, int c) override;
    zul::Rect getTextBox() const override { return getRect(); }
    // A cut row's tooltip beside its row (place_row_tooltip); the list's own by the list.
    zul::Point placeToolTip(const zul::Point& screenSize, const zul::Point& tooltipSize,
                            const std::vector<zul::Rect>& keepClear) const override;

    // The item whose row lies wholly inside the box under the point, -1 for none.
    int itemAt(const zul::Rect& box, const zul::Point& point) const;

private:
    int rowHeight() const;
    // The screen box of the item's row in a list whose box is `box`.
    zul::Rect rowBox(const zul::Rect& box, int index) const;
    void drawList(const zul::Rect& box);
    // The tooltip for the row under the pointer: the whole text of a cut row, else the own one.
    void followPointer(const zul::Rect& box);

    int selected_ = -1;
    int scroll_ = 0;
    std::vector<std::string> items_;
    std::vector<int> marks_;
    // The rows' texts as drawn, fitted when first drawn (a long list costs only what shows):
    // shown_[i] is meaningful where fitted_[i] is set; all are fitted anew when the items or
    // the row width change.
    std::vector<std::string> shown_;
    std::vector<char> fitted_;
    int fittedWidth_ = -1;
    Cut cut_ = Cut::eEnd;
    std::string ownToolTip_;
    // The cut row whose whole text is the tooltip now; -1 none (the own tooltip is), -2 to be
    // looked at again (the items or the own tooltip changed).
    int tipRow_ = -1;
    zul::Grid rows_;
    ChosenCallback onChosen_;
    MouseCallback onMouse_;
    FocusCallback onFocus_ = nullptr;
    WidgetColors colors_;
    bool pressed_ = false;
    bool hoverSelect_;
    Font* font_;
};

}  // namespace alw

#endif
