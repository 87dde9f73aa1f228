// A picture widget and the drop-down selector.
//
// BitmapProc draws one owned picture (its size is the widget's) and reports clicks and the
// pointer entering and leaving to plain handlers.
//
// ComboBox is made of two list boxes that its constructor adds to the dialog: a one-row field
// showing the current choice and the full list, which drops open over the same corner when
// the field is chosen (a click released on it) and there are at least two items. Choosing a
// row closes the list, shows the choice in the field and calls the change handler (also when
// the same item is chosen again, and once when the dialog is built); the field losing the
// focus with the pointer away from the list closes it too. The open list stands over every
// other widget of the dialog (AllegroDialogBase::keepOnTop): drawn whole over its neighbours,
// and a click on any of its rows is its own, also where a widget added after the combo box lies
// under it. The combo box's own record stays hidden: only its two lists take part in the
// dialog. Append the combo box to the dialog after constructing it (its lists are then in the
// dialog ahead of it).
#ifndef ALW_COMBO_BOX_H
#define ALW_COMBO_BOX_H

#include <string>
#include <vector>

#include "alw/allegro_fwd.h"
#include "alw/bitmap.h"
#include "alw/dialog_component.h"
#include "alw/list_box.h"
#include "zul/geometry.h"
#include "zul/point.h"

namespace alw {

class Font;

class BitmapProc : public DialogComponent {
public:
    typedef int (*ClickHandler)(AllegroDialogBase* dialog, BitmapProc* picture);
    typedef int (*MouseHandler)(AllegroDialogBase* dialog, BitmapProc* picture, bool inside);

    // Adopts the picture (null: a widget of 0 x 0); position relative to the dialog.
    BitmapProc(const std::string& name, BITMAP* picture, const zul::Point& position);
    // A filled box of the size with a two-pixel border (a negative border colour: none),
    // drawn at the opacity.
    BitmapProc(const zul::Point& position, const zul::Point& size, int fillColor, int borderColor, int opacity);

    // Destroys the old picture, adopts the new one and takes its size.
    void setBitmap(BITMAP* picture);
    BitmapProc* setClickHandler(ClickHandler handler) {
        onClick_ = handler;
        return this;
    }
    BitmapProc* setMouseHandler(MouseHandler handler) {
        onMouse_ = handler;
        return this;
    }
    void setAlpha(bool alpha) { alpha_ = alpha; }
    BITMAP* getBitmap() const { return picture_.get(); }

    // Makes the picture a box of the size filled with the colour, with the border, and takes
    // the opacity, the position and the size.
    void buildFrame(const zul::Point& position, const zul::Point& size, int fillColor, int borderColor, int opacity);

    int draw() override;
    int onMouse(bool inside) override;
    int onClick() override;
    int defaultProc(int msg, DIALOG* d, int c) override;
    bool onlyShows() const override { return onClick_ == nullptr && onMouse_ == nullptr; }

private:
    albitmap picture_;
    // The picture with its alpha channel lowered to the opacity, drawn in its place while the
    // picture and the opacity stay (made again when either changes).
    albitmap faded_;
    int fadedOpacity_ = -1;
    ClickHandler onClick_ = nullptr;
    MouseHandler onMouse_ = nullptr;
    bool alpha_ = false;
};

// A widget made of several widgets, shown and hidden as one.
class ComplexComponent {
public:
    virtual ~ComplexComponent() = default;
    virtual void setVisible(bool visible) = 0;
    virtual bool isHidden() const = 0;
};

class ComboBox : public DialogComponent, public ComplexComponent {
public:
    typedef void (*ChangeHandler)(AllegroDialogBase* dialog, ComboBox* combo);

    // rect (relative to the dialog): what the open list covers. Adds the field and the list
    // to the dialog.
    ComboBox(Font* font, AllegroDialogBase* owner, const std::vector<std::string>& items, const zul::Rect& rect);

    void setChangeHandler(ChangeHandler handler) { onChange_ = handler; }
    // The text the field shows; null when it shows nothing.
    const std::string* getSelectedItem() const;
    // The list's selected index.
    int getSelectedIndex() const;
    Font* getFont() const { return font_; }
    const std::vector<std::string>& getItems() const { return items_; }
    // Shows that item (and selects it in the list, scrolled to the top); an index past the
    // items changes nothing.
    void select(int index);
    // New items and rectangle: the field shows the first item, the list holds them all.
    void setItems(const std::vector<std::string>& items, const zul::Rect& rect);
    // Closes the list, shows the list's choice in the field and calls the change handler.
    void onItemChosen();
    // Opens the list over the field (only with at least two items).
    void open();
    // Closes the list and shows the field.
    void close();
    bool isOpen() const;

    ListProc* getField() const { return field_; }
    ListProc* getList() const { return list_; }

    // The tooltip goes to the field.
    void setToolTip(const std::string& text) override;
    // The first onItemChosen (the change handler runs once), then the own record is hidden.
    void afterConstruct() override;
    int defaultProc(int msg, DIALOG* d, int c) override;

    // Hides both parts, remembering how they were; showing gives them their states back (a
    // choice made meanwhile included).
    void setVisible(bool visible) override;
    bool isHidden() const override { return hidden_; }

private:
    // The one-row field at the rectangle's corner.
    zul::Rect fieldRect(const zul::Rect& rect) const;
    // Shows or hides the field and the list (while the combo box is hidden: when it is shown).
    void showParts(bool field, bool list);

    Font* font_;
    std::vector<std::string> items_;
    ListProc* field_ = nullptr;
    ListProc* list_ = nullptr;
    AllegroDialogBase* dialog_;
    ChangeHandler onChange_ = nullptr;
    bool hidden_ = false;
    bool fieldHidden_ = false;
    bool listHidden_ = false;
};

}  // namespace alw

#endif
