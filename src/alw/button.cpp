#include "alw/button.h"

#include <allegro.h>

#include <cstdint>

#include "alw/colors.h"
#include "alw/dialog.h"
#include "alw/draw_bitmap.h"
#include "alw/gui_callbacks.h"
#include "alw/resource_manager.h"
#include "alw/ttf_layer.h"
#include "alw/widgets.h"
#include "zul/format.h"
#include "zul/log.h"

namespace alw {

namespace {

bool is_draw(int msg) { return msg == MSG_DRAW || msg == MSG_USER + 1; }

// A disabled button's face is its idle picture in grey at this share (of 256) of each pixel's
// brightness: about a quarter of its light, so that it reads as off at a glance beside live
// buttons of the same look.
constexpr int kDisabledShade = 120;
// Its caption stands out from that face by a little more than a text must to read, less than
// the toolkit gives live texts (kTextContrast): muted, never gone.
constexpr double kDisabledCaptionContrast = 4.8;
// A caption keeps this far from its face's sides and shrinks down to this size to fit.
constexpr int kCaptionMargin = 2;
constexpr int kSmallestCaption = 11;

// The picture in dimmed grey, its see-through pixels (mask colour, alpha) kept; null when the
// grey picture cannot be made.
BITMAP* dimmed_grey(BITMAP* picture) {
    const int depth = bitmap_color_depth(picture);
    BITMAP* grey = create_bitmap_ex(depth, picture->w, picture->h);
    if (grey == nullptr)
        return nullptr;
    const int mask = bitmap_mask_color(picture);
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            const int pixel = getpixel(picture, x, y);
            if (pixel == mask) {
                putpixel(grey, x, y, pixel);
                continue;
            }
            const int r = getr_depth(depth, pixel);
            const int g = getg_depth(depth, pixel);
            const int b = getb_depth(depth, pixel);
            const int v = ((r * 54 + g * 183 + b * 19) >> 8) * kDisabledShade >> 8;
            putpixel(grey, x, y,
                     depth == 32 ? makeacol32(v, v, v, geta32(pixel)) : makecol_depth(depth, v, v, v));
        }
    return grey;
}
// Lines of paged text stand this many pixels apart.
constexpr int kLineSpacing = 2;
// The page label and the next page's arrow stand this far right of the previous page's arrow;
// the label keeps this far from the next arrow.
constexpr int kPageLabelShift = 40;
constexpr int kNextPageShift = 120;
constexpr int kPageLabelGap = 4;

bool mouse_inside(const DialogRecord* d) {
    const int mx = gui_mouse_x();
    const int my = gui_mouse_y();
    return mx >= d->x && my >= d->y && mx < d->x + d->w && my < d->y + d->h;
}

}  // namespace

// ---- Skin

ButtonSkin::ButtonSkin(BITMAP* idle, BITMAP* hover, BITMAP* pressed, BITMAP* disabled, const std::string& name,
                       int state)
    : state_(state), name_(name) {
    images_[eIdle].reset(idle);
    images_[eHover].reset(hover);
    images_[ePressed].reset(pressed);
    images_[eDisabled].reset(disabled);
}

BITMAP* ButtonSkin::getImage(int state) const {
    return state >= 0 && state < eImages ? images_[state].get() : nullptr;
}

// ---- Styles

const ButtonStyle& button_style(int style) {
    static const ButtonStyle kStyles[] = {
        {"gui/buttons", "button70x30_idle", "button70x30_focus", "button70x30_press", 70, 30},
        {"gui/buttons", "button70x15_idle", "button70x15_focus", "button70x15_press", 70, 15},
        {"gui/buttons", "button48x48_idle", "button48x48_focus", "button48x48_press", 48, 48},
        {"gui/arrows", "arrow_left_idle30x30", "arrow_left_focus30x30", "arrow_left_press30x30", 30, 30},
        {"gui/arrows", "arrow_right_idle30x30", "arrow_right_focus30x30", "arrow_right_press30x30", 30, 30},
        {"gui/buttons", "button_idle30x30", "button_focus30x30", "button_press30x30", 30, 30},
    };
    constexpr int kCount = static_cast<int>(sizeof kStyles / sizeof kStyles[0]);
    return style >= 1 && style <= kCount ? kStyles[style - 1] : kStyles[0];
}

void load_button_style(int style, BITMAP*& idle, BITMAP*& focus, BITMAP*& press) {
    const ButtonStyle& look = button_style(style);
    const auto load = [&look](const char* object) {
        if (BITMAP* copy = ResourceManager::getInstance()->getBitmapCopy(look.datafile, object))
            return copy;
        ZUL_LOG_WARNING("alw::load_button_style")
            << zul::Format("picture %1% missing from %2%: the button is drawn without it") % object % look.datafile;
        BITMAP* blank = create_bitmap32(look.width, look.height);
        clear_to_color(blank, color_mask);
        return blank;
    };
    idle = load(look.idle);
    focus = load(look.focus);
    press = load(look.press);
}

// ---- Buttons

ButtonBase::ButtonBase(Font* font, int mode, bool cancel, BITMAP* idle, BITMAP* hover, BITMAP* pressed,
                       const zul::Point& position, const std::string& caption, const std::string& name, int key)
    : cancel_(cancel), mode_(mode), key_(key), caption_(caption), font_(font) {
    setPictures(idle, hover, pressed, position, name);
}

ButtonBase::ButtonBase(Font* font, int mode, bool cancel, int style, const zul::Point& position,
                       const std::string& caption, const std::string& name, int key)
    : cancel_(cancel), mode_(mode), key_(key), caption_(caption), font_(font) {
    setStyle(style, position, name);
}

void ButtonBase::setStyle(int style, const zul::Point& position, const std::string& name) {
    BITMAP* idle = nullptr;
    BITMAP* focus = nullptr;
    BITMAP* press = nullptr;
    load_button_style(style, idle, focus, press);
    setPictures(idle, focus, press, position, name);
}

void ButtonBase::setPictures(BITMAP* idleIn, BITMAP* hoverIn, BITMAP* pressedIn, const zul::Point& position,
                             const std::string& name) {
    albitmap idle(idleIn);
    albitmap hover(hoverIn);
    albitmap pressed(pressedIn);
    const int iw = idle.getWidth();
    const int ih = idle.getHeight();

    albitmap disabled;
    if (!idle.empty()) {
        disabled.reset(dimmed_grey(idle.get()));
        if (disabled.empty())
            ZUL_LOG_WARNING("alw::ButtonBase::setPictures")
                << zul::Format("no grey picture for button %1%: while disabled it is not drawn") % name;
    }

    captionBox_ = zul::Rect();
    if (!caption_.empty() && font_) {
        // The caption is drawn over the picture each time the button is drawn, solid, so that
        // it reads on a translucent button too (Font::textout makes it readable there).
        const FittedText fitted =
            fit_text(font_, caption_, iw - 2 * kCaptionMargin, kSmallestCaption, ih - kCaptionMargin);
        if (fitted.cut && getToolTip().empty())
            setToolTip(caption_);
        captionFont_ = fitted.font;
        shownCaption_ = fitted.text;
        const int tw = captionFont_->getTextWidth(shownCaption_);
        const int th = captionFont_->getHeight();
        // Centred by its ink: a low button has no room for the line's empty top.
        const zul::Rect ink = captionFont_->getInkBox(shownCaption_);
        const int top = ink.getHeight() > 0 ? (ih - ink.getHeight()) / 2 - ink.y1 : ih / 2 - th / 2;
        captionBox_ = zul::Rect(iw / 2 - tw / 2, top, iw / 2 - tw / 2 + tw, top + th);
        const int wanted = customCaptionColour_ ? captionColour_ : color_brown;
        for (int state = ButtonSkin::eIdle; state < ButtonSkin::eDisabled; ++state)
            captionColours_[state] = wanted;
        // A disabled caption is its face's grey moved just far enough towards white or black
        // to read there.
        const int face = disabled.empty() ? -1 : mean_rgb(disabled.get(), captionBox_.x1, captionBox_.y1, tw, th);
        captionColours_[ButtonSkin::eDisabled] =
            face < 0 ? wanted : rgb_colour(readable_rgb(face, face, kDisabledCaptionContrast));
    }

    skin_ = ButtonSkin(idle.release(), hover.release(), pressed.release(), disabled.release(), name, ButtonSkin::eIdle);
    BITMAP* current = skin_.getCurrent();
    init(name, position.x, position.y, current ? current->w : 0, current ? current->h : 0, 0, 0, 0,
         mode_ == eExit ? D_EXIT : 0, 0, 0, nullptr, nullptr);
}

zul::Rect ButtonBase::getTextBox() const {
    if (!captionFont_ || shownCaption_.empty())
        return zul::Rect();
    const zul::Rect r = getRect();
    return zul::Rect(r.x1 + captionBox_.x1, r.y1 + captionBox_.y1, r.x1 + captionBox_.x2, r.y1 + captionBox_.y2);
}

bool ButtonBase::setEnabled(bool enabled) {
    const bool wasEnabled = !disabled_;
    disabled_ = !enabled;
    if (!enabled)
        skin_.setState(ButtonSkin::eDisabled);
    else if (!wasEnabled || skin_.getState() == ButtonSkin::eDisabled)
        // The pointer may have come while the button was disabled, which it ignored: under the
        // pointer it is hovered at once, or it would ignore the next press there.
        skin_.setState(isUnderPointer() ? ButtonSkin::eHover : ButtonSkin::eIdle);
    // Enabled again while enabled, it keeps its look: a hovered or pressed button stays so
    // (the player tells it of the pointer only when the pointer comes).
    return disabled_;
}

void ButtonBase::activate() {
    invokeClick();
    if (!owner_)
        return;
    // The dialog player names the button as the closing object, by click and by key alike.
    owner_->setResultIndex(cancel_ ? -1 : index_);
}

int ButtonBase::defaultProc(int msg, DIALOG* dialog, int c) {
    const DialogRecord* d = as_record(dialog);
    const bool exits = (d->flags & D_EXIT) != 0;

    if (is_draw(msg)) {
        BITMAP* canvas = getCanvas();
        BITMAP* image = skin_.getCurrent();
        if (!canvas || !image)
            return D_O_K;
        // Through its alpha channel, else translucent at the opacity, else masked.
        draw_face(image, canvas, d->x, d->y, alpha_, alpha_ ? -1 : opacity_);
        if (captionFont_ && !shownCaption_.empty()) {
            const int state = skin_.getState();
            captionFont_->textout(shownCaption_, canvas, d->x + captionBox_.x1, d->y + captionBox_.y1,
                                  captionColours_[state >= 0 && state <= ButtonSkin::eDisabled ? state : 0], true,
                                  state == ButtonSkin::eDisabled ? kDisabledCaptionContrast : kTextContrast);
        }
        return D_O_K;
    }
    if (msg == MSG_WANTFOCUS)
        return D_WANTFOCUS;
    if (disabled_)
        return D_O_K;

    const GuiCallbacks callbacks = get_gui_callbacks();
    switch (msg) {
    case MSG_START:
        if (mouse_inside(d))
            skin_.setState(ButtonSkin::eHover);
        break;
    case MSG_XCHAR:
        // The shortcut is a scancode: Allegro's own shortcuts match characters (67, ENTER,
        // would be the letter C), so the button listens to the keys offered to everyone.
        if (key_ >= 0 && (c >> 8) == key_) {
            activate();
            return D_USED_CHAR | (exits ? D_CLOSE : D_O_K);
        }
        break;
    case MSG_GOTMOUSE:
        if (!(mode_ == eToggle && skin_.getState() == ButtonSkin::ePressed)) {
            skin_.setState(ButtonSkin::eHover);
            if (callbacks.onButtonHover)
                callbacks.onButtonHover(this);
        }
        break;
    case MSG_LOSTMOUSE:
        // A pressed toggle button stays pressed once the mouse button is up.
        if (!(mode_ == eToggle && skin_.getState() == ButtonSkin::ePressed && !pressed_))
            skin_.setState(ButtonSkin::eIdle);
        break;
    case MSG_LPRESS:
        if (skin_.getState() == ButtonSkin::eHover) {
            skin_.setState(ButtonSkin::ePressed);
            pressed_ = true;
        }
        if (callbacks.onButtonPress)
            callbacks.onButtonPress(this);
        break;
    case MSG_LRELEASE:
        if (skin_.getState() != ButtonSkin::ePressed)
            break;
        pressed_ = false;
        activate();
        if (callbacks.onButtonRelease)
            callbacks.onButtonRelease(this);
        if (!disabled_ && mode_ != eToggle)
            skin_.setState(ButtonSkin::eHover);
        return exits ? D_CLOSE : D_O_K;
    default:
        break;
    }
    return D_O_K;
}

// ---- Page buttons

StaticTextPageButton::StaticTextPageButton(Font* font, BITMAP* idle, BITMAP* hover, BITMAP* pressed,
                                           const zul::Point& position, StaticText* text, ClickFunction onClick,
                                           const std::string& name)
    : ButtonProc<StaticTextPageButton>(font, ePlain, false, idle, hover, pressed, position, this, onClick, "",
                                       name, -1),
      text_(text) {}

void StaticTextPageButton::onPrev() {
    if (text_)
        text_->prevPage();
    updatePageLabel();
}

void StaticTextPageButton::onNext() {
    if (text_)
        text_->nextPage();
    updatePageLabel();
}

void StaticTextPageButton::updatePageLabel() {
    if (!text_ || !owner_)
        return;
    if (auto* label = dynamic_cast<Label*>(owner_->findComponent("PageLabel")))
        label->setText("Page " + std::to_string(text_->getPageNumber()) + " of " +
                           std::to_string(text_->getPageCount()),
                       -1);
}

// ---- Paged text

StaticText::StaticText(Font* font, const std::string& text, int color, const zul::Point& position, int width,
                       int maxHeight, PageHandler onPrevPage, PageHandler onNextPage)
    : DialogComponent(std::string(), position.x, position.y, -1, -1, color, -1, 0, 0, 0, 0, nullptr, nullptr),
      font_(font),
      onPrevPage_(onPrevPage),
      onNextPage_(onNextPage) {
    setText(text, width, maxHeight);
}

void StaticText::setText(const std::string& text, int width, int maxHeight) {
    lines_.clear();
    text_ = text;
    if (!font_)
        return;
    wrapWidth_ = width >= 1 ? width : font_->getTextBlockWidth(text);
    font_->wrapText(text, wrapWidth_, lines_, false);
    const int count = static_cast<int>(lines_.size());
    textHeight_ = font_->getTextBlockHeight(count, kLineSpacing);
    if (maxHeight >= 1) {
        maxHeight_ = maxHeight;
        linesPerPage_ = font_->getLinesPerHeight(maxHeight, kLineSpacing);
    } else {
        linesPerPage_ = count;
    }
    setWidth(wrapWidth_);
    setHeight(font_->getTextBlockHeight(linesPerPage_, kLineSpacing));
}

int StaticText::getPageCount() const {
    const int count = static_cast<int>(lines_.size());
    if (linesPerPage_ >= count || linesPerPage_ < 1)
        return 0;
    return (count + linesPerPage_ - 1) / linesPerPage_;
}

std::string StaticText::prevPageName() const {
    return std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-prevPage";
}

std::string StaticText::nextPageName() const {
    return std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-nextPage";
}

void StaticText::enablePageButton(const std::string& name, bool enabled) {
    if (!owner_)
        return;
    if (DialogComponent* button = owner_->findComponent(name))
        button->setEnabled(enabled);
}

void StaticText::nextPage() {
    const int count = getPageCount();
    if (page_ < count - 1) {
        ++page_;
        if (onNextPage_)
            onNextPage_(owner_);
    }
    enablePageButton(nextPageName(), page_ != count - 1);
    if (page_ >= 1)
        enablePageButton(prevPageName(), true);
}

void StaticText::prevPage() {
    const int count = getPageCount();
    if (page_ > 0) {
        --page_;
        if (onPrevPage_)
            onPrevPage_(owner_);
    }
    enablePageButton(prevPageName(), page_ != 0);
    if (page_ < count - 1)
        enablePageButton(nextPageName(), true);
}

int StaticText::defaultProc(int msg, DIALOG* dialog, int /*c*/) {
    BITMAP* canvas = getCanvas();
    if (!is_draw(msg) || lines_.empty() || !font_ || !canvas)
        return D_O_K;
    const DialogRecord* d = as_record(dialog);
    ttf::Face* face = font_->getFace();
    const int previous = ttf::get_transparency(face);
    if (opacity_ != -1)
        ttf::set_transparency(face, opacity_);
    font_->drawTextLines(canvas, lines_, d->x, d->y, page_ * linesPerPage_, maxHeight_, fg, kLineSpacing, true);
    ttf::set_transparency(face, previous);
    return D_O_K;
}

void StaticText::createPageButtons(Font* font, AllegroDialogBase* dialog, StaticText* text, int y) {
    if (!dialog || !text)
        return;
    dialog->addComponent(text);
    if (text->linesPerPage_ >= static_cast<int>(text->lines_.size()))
        return;
    if (y == -1)
        y = text->y + text->maxHeight_ + 15;
    auto resources = ResourceManager::getInstance();
    auto picture = [&](const char* name) { return resources->getBitmapCopy("gui/arrows", name); };
    auto* previous = new StaticTextPageButton(
        font, picture("arrow_left_idle30x30"), picture("arrow_left_focus30x30"), picture("arrow_left_press30x30"),
        zul::Point(text->x, y), text, &StaticTextPageButton::onPrev, text->prevPageName());
    // The first page has none before it: its arrow shows off, as the last page's next arrow does.
    previous->setEnabled(text->page_ != 0);
    dialog->addComponent(previous);
    dialog->addComponent(new StaticTextPageButton(
        font, picture("arrow_right_idle30x30"), picture("arrow_right_focus30x30"), picture("arrow_right_press30x30"),
        zul::Point(text->x + kNextPageShift, y), text, &StaticTextPageButton::onNext, text->nextPageName()));
    auto* label = new Label(font, "Page " + std::to_string(text->getPageNumber()) + " of " +
                                      std::to_string(text->getPageCount()),
                            0, zul::Point(text->x + kPageLabelShift, y + 7));
    label->setName("PageLabel");
    // Between the arrows: a long count ("Page 10 of 12") in a larger body font shrinks rather
    // than run under the next page's arrow.
    label->setMaxWidth(kNextPageShift - kPageLabelShift - kPageLabelGap);
    dialog->addComponent(label);
}

}  // namespace alw
