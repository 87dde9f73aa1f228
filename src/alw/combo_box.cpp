/*
 * Implements the picture widget and the drop-down selector. BitmapProc owns its picture through an
 * albitmap, keeps a faded copy that is reused until the picture or the opacity changes, and
 * forwards clicks and pointer moves to its plain handlers together with owner_. ComboBox creates
 * two ListProcs, a one-row field and the full list, makes itself their parent and adds them to the
 * owning dialog. The free handlers below are attached to those lists: they find the combo box
 * through getParent and call open, close or onItemChosen. Visibility lives in hidden_ and in the
 * two remembered part states, so any showParts call made while the combo box is hidden only
 * updates those states.
 */
#include "alw/combo_box.h"

#include <allegro.h>

#include "alw/colors.h"
#include "alw/dialog.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"

namespace alw {

// ---- Picture

BitmapProc::BitmapProc(const std::string& name, BITMAP* picture, const zul::Point& position) : picture_(picture) {
    // The record takes the picture's size, so the widget is exactly as large as what it draws.
    init(name, position.x, position.y, picture_.getWidth(), picture_.getHeight(), 0, 0, 0, 0, 0, 0, nullptr, nullptr);
}

BitmapProc::BitmapProc(const zul::Point& position, const zul::Point& size, int fillColor, int borderColor,
                       int opacity) {
    buildFrame(position, size, fillColor, borderColor, opacity);
}

void BitmapProc::setBitmap(BITMAP* picture) {
    picture_.reset(picture);
    // The cached faded copy was made from the old picture, so it is dropped here; draw builds a
    // new one on demand.
    faded_.reset();
    setWidth(picture_.getWidth());
    setHeight(picture_.getHeight());
}

void BitmapProc::buildFrame(const zul::Point& position, const zul::Point& size, int fillColor, int borderColor,
                            int opacity) {
    // The picture starts fully mask-coloured and the box is copied in with masked_blit, so box
    // pixels in the mask colour stay see-through. For example, a fill of color_mask gives a hollow
    // frame.
    picture_.reset(create_bitmap32(size.x, size.y));
    faded_.reset();
    picture_.clear(color_mask);
    albitmap box(size.x, size.y);
    box.clear(fillColor);
    // A negative border colour draws no border. Two nested rectangles give a border two pixels
    // wide; at size 10 x 6 they run (0,0)-(9,5) and (1,1)-(8,4). The empty checks skip drawing
    // when a bitmap could not be made.
    if (borderColor >= 0 && !box.empty()) {
        rect(box.get(), 0, 0, size.x - 1, size.y - 1, borderColor);
        rect(box.get(), 1, 1, size.x - 2, size.y - 2, borderColor);
    }
    if (!picture_.empty() && !box.empty())
        masked_blit(box.get(), picture_.get(), 0, 0, 0, 0, size.x, size.y);
    setOpacity(opacity);
    setPosition(position.x, position.y);
    setWidth(picture_.getWidth());
    setHeight(picture_.getHeight());
}

int BitmapProc::draw() {
    // Only alpha pictures at an opacity of 0 to 254 take this path. The faded copy is rebuilt when
    // it is empty or was made for another opacity: drawing at 128 twice reuses it, and switching
    // to 200 rebuilds it.
    if (alpha_ && opacity_ >= 0 && opacity_ < 255 && !picture_.empty()) {
        if (faded_.empty() || fadedOpacity_ != opacity_) {
            faded_.reset(create_faded_copy(picture_.get(), opacity_));
            fadedOpacity_ = opacity_;
        }
        // The fade is already in the copy, so the copy is drawn with its alpha and -1 as the
        // opacity.
        draw_bitmap(faded_.get(), getCanvas(), x, y, true, -1);
        return D_O_K;
    }
    // A negative opacity, 255, or alpha switched off: the picture is drawn directly with the
    // widget's own settings.
    draw_bitmap(picture_.get(), getCanvas(), x, y, alpha_, opacity_);
    return D_O_K;
}

// With no handler set, the event is accepted and nothing happens.
int BitmapProc::onMouse(bool inside) { return onMouse_ ? onMouse_(owner_, this, inside) : D_O_K; }

int BitmapProc::onClick() { return onClick_ ? onClick_(owner_, this) : D_O_K; }

int BitmapProc::defaultProc(int /*msg*/, DIALOG* /*d*/, int /*c*/) { return D_O_K; }

// ---- Combo box

namespace {

// The field was chosen: open the list.
int field_chosen(AllegroDialogBase* /*dialog*/, ListProc* field) {
    // A field whose parent is not a ComboBox is ignored. open itself refuses to open a list of
    // fewer than two items.
    if (auto* combo = dynamic_cast<ComboBox*>(field->getParent()))
        combo->open();
    return D_O_K;
}

// The field lost the focus: close the list unless the pointer is on it.
int field_focus(AllegroDialogBase* /*dialog*/, ListProc* field, bool got) {
    // Gaining the focus needs no action. When the focus is lost through a click on the open list,
    // closing here would hide the list before its row could take the click.
    auto* combo = dynamic_cast<ComboBox*>(field->getParent());
    if (got || !combo)
        return D_O_K;
    const ListProc* list = combo->getList();
    const zul::Rect area = zul::make_rect(list->x, list->y, list->w, list->h);
    if (!area.contains(gui_mouse_x(), gui_mouse_y()))
        combo->close();
    return D_O_K;
}

int list_chosen(AllegroDialogBase* /*dialog*/, ListProc* list) {
    if (auto* combo = dynamic_cast<ComboBox*>(list->getParent()))
        combo->onItemChosen();
    return D_O_K;
}

// The field shows only the first item; an empty item list leaves the field empty.
std::vector<std::string> first_of(const std::vector<std::string>& items) {
    return items.empty() ? std::vector<std::string>() : std::vector<std::string>(1, items.front());
}

}  // namespace

ComboBox::ComboBox(Font* font, AllegroDialogBase* owner, const std::vector<std::string>& items, const zul::Rect& rect)
    : DialogComponent(std::string(), rect.x1, rect.y1, rect.getWidth(), rect.getHeight(), 0, 0, 0, 0, 0, 0, nullptr,
                      nullptr),
      font_(font),
      items_(items),
      dialog_(owner) {
    const WidgetColors colors;
    // The field uses the corner strip from fieldRect and the list uses the whole rectangle, so
    // both start at the same top-left point.
    field_ = new ListProc(font, fieldRect(rect), first_of(items_), ListProc::Selection(0, 0), field_chosen, nullptr,
                          colors, false);
    field_->setFocusHandler(field_focus);
    list_ = new ListProc(font, rect, items_, ListProc::Selection(0, 0), list_chosen, nullptr, colors, false);
    // The handlers reach this combo box only through getParent, so both parts need it set.
    field_->setParent(this);
    list_->setParent(this);
    // Without an owner the parts are created but never added to a dialog.
    if (dialog_) {
        dialog_->addComponent(field_);
        dialog_->addComponent(list_);
        // Open, the list lies over the widgets below the field, whenever they were added, and
        // hides them: a translucent board shows nothing of them through its rows.
        dialog_->keepOnTop(list_);
        list_->setOpacity(255);
    }
}

zul::Rect ComboBox::fieldRect(const zul::Rect& rect) const {
    // The field is one font line tall plus 2 pixels: a 12-pixel font gives a 14-pixel strip. A
    // null font gives 2.
    return zul::make_rect(rect.x1, rect.y1, rect.getWidth(), (font_ ? font_->getHeight() : 0) + 2);
}

// The text comes from the field, but getSelectedIndex reads the list; onItemChosen and select keep
// the two in step.
const std::string* ComboBox::getSelectedItem() const { return field_ ? field_->getSelectedItem() : nullptr; }

int ComboBox::getSelectedIndex() const { return list_ ? list_->getSelectedIndex() : -1; }

void ComboBox::select(int index) {
    // Negative indices and indices at or past the item count are ignored.
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return;
    if (list_)
        list_->setItems(items_, ListProc::Selection(index, 0));
    if (field_)
        field_->setItems(std::vector<std::string>(1, items_[index]), ListProc::Selection(0, 0));
}

void ComboBox::setItems(const std::vector<std::string>& items, const zul::Rect& rect) {
    // The field resets to the first item and the list to the first row. The change handler is not
    // called.
    items_ = items;
    if (field_) {
        field_->setRect(fieldRect(rect));
        field_->setItems(first_of(items_), ListProc::Selection(0, 0));
    }
    if (list_) {
        list_->setRect(rect);
        list_->setItems(items_, ListProc::Selection(0, 0));
    }
}

void ComboBox::open() {
    // With fewer than two items there is nothing to pick, so the list stays closed.
    if (items_.size() < 2 || !field_ || !list_)
        return;
    showParts(false, true);
}

void ComboBox::close() { showParts(true, false); }

void ComboBox::showParts(bool field, bool list) {
    // Hidden, the combo box keeps the states for when it is shown again.
    if (hidden_) {
        fieldHidden_ = !field;
        listHidden_ = !list;
        return;
    }
    if (list_)
        list_->setHidden(!list);
    if (field_)
        field_->setHidden(!field);
}

// The list of a hidden combo box is itself hidden, so this reports closed.
bool ComboBox::isOpen() const { return list_ && !list_->isHidden(); }

void ComboBox::onItemChosen() {
    // The list is closed first. The change handler runs even when the same item is picked again.
    close();
    if (field_ && list_)
        if (const std::string* chosen = list_->getSelectedItem())
            field_->setItems(std::vector<std::string>(1, *chosen), ListProc::Selection(0, 0));
    if (onChange_)
        onChange_(dialog_, this);
}

void ComboBox::setToolTip(const std::string& text) {
    // The tooltip is set both on the combo box's own record and on the field, the part the user
    // points at.
    DialogComponent::setToolTip(text);
    if (field_)
        field_->setToolTip(text);
}

void ComboBox::afterConstruct() {
    // onItemChosen copies the list's first selection into the field and calls the change handler
    // once. The base-class setHidden then hides only the combo box's own record, leaving hidden_
    // and both parts unchanged.
    onItemChosen();
    DialogComponent::setHidden(true);
}

int ComboBox::defaultProc(int /*msg*/, DIALOG* /*d*/, int /*c*/) { return D_O_K; }

void ComboBox::setVisible(bool visible) {
    // Asking for the state the combo box already has does nothing, so saved part states are never
    // overwritten by an already-hidden state.
    if (visible == !hidden_)
        return;
    if (!visible) {
        // The parts' current states are saved before both are hidden, so showing the combo box
        // again restores an open list as open.
        fieldHidden_ = field_ && field_->isHidden();
        listHidden_ = list_ && list_->isHidden();
        if (field_)
            field_->setHidden(true);
        if (list_)
            list_->setHidden(true);
        hidden_ = true;
    } else {
        // hidden_ is cleared before showParts is called; otherwise showParts would only record the
        // states again.
        hidden_ = false;
        showParts(!fieldHidden_, !listHidden_);
    }
}

}  // namespace alw
