// Image buttons and paged text.
//
// Every button of the game is an alw::ButtonProc<T>: three pictures (idle, hover, pressed) and
// a dimmed grey one for the disabled state, an optional caption drawn over them, and on
// activation a call of a member function of a T (usually the dialog that holds it). A button
// also records in its dialog whether its activation counts as acceptance: a cancel button
// makes the dialog not accepted, another (by the mouse or by its key) makes its own index the
// accepting object. An exit button (mode 1) closes the dialog,
// a toggle button (mode 2) stays pressed once pressed. The key is a scancode, heard among the
// keys the dialog offers to every widget (a focused widget that uses the key keeps it).
//
// alw::StaticText is a word-wrapped block of text cut into pages of a pixel height, with the
// page buttons and the "Page n of m" label that page through it.
#ifndef ALW_BUTTON_H
#define ALW_BUTTON_H

#include <string>

#include "alw/allegro_fwd.h"
#include "alw/bitmap.h"
#include "alw/dialog_component.h"
#include "alw/font.h"
#include "zul/geometry.h"
#include "zul/point.h"

namespace alw {

// The pictures of a button by state: 0 idle, 1 hover, 2 pressed, 3 disabled (4 unused), with
// the state shown now. Copies are deep.
class ButtonSkin {
public:
    enum { eIdle = 0, eHover = 1, ePressed = 2, eDisabled = 3, eImages = 5 };

    ButtonSkin() = default;
    // Adopts the four pictures.
    ButtonSkin(BITMAP* idle, BITMAP* hover, BITMAP* pressed, BITMAP* disabled, const std::string& name,
               int state);

    BITMAP* getImage(int state) const;
    BITMAP* getCurrent() const { return getImage(state_); }
    int getState() const { return state_; }
    void setState(int state) { state_ = state; }
    const std::string& getName() const { return name_; }

private:
    albitmap images_[eImages];
    int state_ = eIdle;
    std::string name_;
};

// The standard looks of the game's buttons, by number: three pictures (idle, focus, press) of
// one datafile of the resource manager and the size they have. Style 1 and every number
// without a look of its own are the 70 x 30 faces; 2 the 70 x 15 ones, 3 the 48 x 48 ones, 4
// and 5 the left and right arrows, 6 the 30 x 30 faces.
struct ButtonStyle {
    const char* datafile;
    const char* idle;
    const char* focus;
    const char* press;
    int width;
    int height;
};
const ButtonStyle& button_style(int style);
// Fresh copies of the style's three pictures, owned by the caller. A picture missing from its
// datafile comes as a blank of the style's size (drawn as nothing) and a Warning names the
// datafile and the object.
void load_button_style(int style, BITMAP*& idle, BITMAP*& focus, BITMAP*& press);

// What every ButtonProc<T> does; the template adds only the call of T's member function.
class ButtonBase : public DialogComponent {
public:
    enum Mode { ePlain = 0, eExit = 1, eToggle = 2 };

    // Takes the three pictures over (see setPictures). key: an Allegro scancode, -1 for none.
    ButtonBase(Font* font, int mode, bool cancel, BITMAP* idle, BITMAP* hover, BITMAP* pressed,
               const zul::Point& position, const std::string& caption, const std::string& name, int key);
    // A button of a standard look (setStyle).
    ButtonBase(Font* font, int mode, bool cancel, int style, const zul::Point& position, const std::string& caption,
               const std::string& name, int key);

    // Builds the skin from the three pictures, which the button takes over and destroys: a
    // copy of the idle one in dimmed grey, about a quarter of its light, for the disabled state
    // (the caption is drawn over the picture, centred, each time the button is drawn); then
    // the record: name, position, the size of the current picture and D_EXIT for an exit
    // button (no character shortcut: the key is matched by its scancode).
    void setPictures(BITMAP* idle, BITMAP* hover, BITMAP* pressed, const zul::Point& position,
                     const std::string& name);
    // setPictures with fresh copies of a standard look's pictures (button_style).
    void setStyle(int style, const zul::Point& position, const std::string& name);

    // Disabled: the dimmed grey picture, no mouse, no key. Enabled: hovered when under the
    // pointer, else idle; a button enabled already keeps its look.
    bool setEnabled(bool enabled) override;
    int defaultProc(int msg, DIALOG* d, int c) override;

    // The caption's colour for the next setPictures (otherwise brown); a disabled button's is
    // the grey of its face moved just far enough towards white or black to read there (4.8:1,
    // muted beside live captions). Drawn on the screen, it is made readable there
    // (alw::Font::textout), a disabled one to that same contrast.
    void setCaptionColor(int color) {
        customCaptionColour_ = true;
        captionColour_ = color;
    }
    void setAlpha(bool alpha) { alpha_ = alpha; }
    int getState() const { return skin_.getState(); }
    // The picture shown until the pointer or a click changes it (ButtonSkin's states); a
    // pressed toggle button keeps it while the pointer passes.
    void setState(int state) { skin_.setState(state); }
    const ButtonSkin& getSkin() const { return skin_; }
    int getMode() const { return mode_; }
    bool isCancel() const { return cancel_; }
    const std::string& getCaption() const { return caption_; }
    // The caption drawn by the next setPictures or setStyle.
    void setCaption(const std::string& caption) { caption_ = caption; }
    // The caption as the button shows it: in the button's font or a smaller size of its face,
    // cut with "..." when even that is too wide (the whole caption is then the tooltip), in
    // the box it takes on the button (relative to its corner), in a colour for each state.
    const std::string& getShownCaption() const { return shownCaption_; }
    Font* getCaptionFont() const { return captionFont_; }
    const zul::Rect& getCaptionBox() const { return captionBox_; }
    int getCaptionColour(int state) const { return captionColours_[state]; }
    // The caption's box on the screen; empty without a caption.
    zul::Rect getTextBox() const override;

protected:
    // The click: T's member function.
    virtual void invokeClick() = 0;

private:
    // The click, then the dialog's accepting object.
    void activate();

    ButtonSkin skin_;
    bool cancel_;
    int mode_;
    int key_;
    std::string caption_;
    bool pressed_ = false;
    Font* font_;
    bool alpha_ = false;
    bool customCaptionColour_ = false;
    int captionColour_ = -1;
    std::string shownCaption_;
    Font* captionFont_ = nullptr;
    zul::Rect captionBox_;
    int captionColours_[ButtonSkin::eDisabled + 1] = {0, 0, 0, 0};
};

template <class T>
class ButtonProc : public ButtonBase {
public:
    typedef void (T::*ClickFunction)();

    ButtonProc(Font* font, int mode, bool cancel, BITMAP* idle, BITMAP* hover, BITMAP* pressed,
               const zul::Point& position, T* target, ClickFunction onClick, const std::string& caption,
               const std::string& name, int key)
        : ButtonBase(font, mode, cancel, idle, hover, pressed, position, caption, name, key),
          target_(target),
          onClick_(onClick) {}
    // A button of a standard look (button_style).
    ButtonProc(Font* font, int mode, bool cancel, int style, const zul::Point& position, T* target,
               ClickFunction onClick, const std::string& caption, const std::string& name, int key)
        : ButtonBase(font, mode, cancel, style, position, caption, name, key), target_(target), onClick_(onClick) {}

    T* getTarget() const { return target_; }

protected:
    void invokeClick() override {
        if (target_ && onClick_)
            (target_->*onClick_)();
    }

private:
    T* target_;
    ClickFunction onClick_;
};

class StaticText;

// A plain button that turns the pages of a StaticText and keeps the "PageLabel" label of
// its dialog up to date.
class StaticTextPageButton : public ButtonProc<StaticTextPageButton> {
public:
    StaticTextPageButton(Font* font, BITMAP* idle, BITMAP* hover, BITMAP* pressed, const zul::Point& position,
                         StaticText* text, ClickFunction onClick, const std::string& name);

    void onPrev();
    void onNext();
    // "Page n of m" into the dialog's label named "PageLabel", when there is one.
    void updatePageLabel();

private:
    StaticText* text_;
};

// A text wrapped to a width (word mode), shown one page of a pixel height at a time.
class StaticText : public DialogComponent {
public:
    typedef void (*PageHandler)(AllegroDialogBase* dialog);

    // width < 1: the text's own width; maxHeight < 1: one page of every line.
    StaticText(Font* font, const std::string& text, int color, const zul::Point& position, int width, int maxHeight,
               PageHandler onPrevPage, PageHandler onNextPage);

    // Wraps the text anew; the record becomes wrap width x one page's height. The page is
    // kept. A maxHeight below 1 keeps the page height and makes one page of every line.
    void setText(const std::string& text, int width, int maxHeight);
    const std::string& getText() const { return text_; }
    const TextLines& getLines() const { return lines_; }
    int getTextHeight() const { return textHeight_; }
    int getTextWidth() const { return wrapWidth_; }
    int getMaxHeight() const { return maxHeight_; }
    int getLinesPerPage() const { return linesPerPage_; }
    // Counted from 1.
    int getPageNumber() const { return page_ + 1; }
    // 0 when everything fits one page.
    int getPageCount() const;
    // Turn the page when there is one, then enable or disable the page buttons by the page.
    void prevPage();
    void nextPage();
    // The names of this text's page buttons.
    std::string prevPageName() const;
    std::string nextPageName() const;

    int defaultProc(int msg, DIALOG* d, int c) override;
    zul::Rect getTextBox() const override { return lines_.empty() ? zul::Rect() : getRect(); }
    bool onlyShows() const override { return true; }

    // Adds the text to the dialog and, when it needs more than one page, the two page buttons
    // ("gui/arrows") at y (-1: 15 pixels under the text's page) and the label "PageLabel"
    // between them.
    static void createPageButtons(Font* font, AllegroDialogBase* dialog, StaticText* text, int y);

private:
    void enablePageButton(const std::string& name, bool enabled);

    std::string text_;
    TextLines lines_;
    Font* font_;
    int textHeight_ = 0;
    int wrapWidth_ = 0;
    int maxHeight_ = 0;
    int linesPerPage_ = 0;
    int page_ = 0;
    PageHandler onPrevPage_;
    PageHandler onNextPage_;
};

}  // namespace alw

#endif
