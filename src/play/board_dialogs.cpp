/*
 * Lays out the game's board dialogs on CustomBitmapsDialogBase. Each is a background picture with
 * text and exit buttons at fixed offsets: a yes/no board that wraps a long question, yes/no and ok
 * boards whose bodyOrigin marks where further content goes, text boards, a picture message, a
 * question with a list of answers, and radio-button helpers. The picture message keeps its
 * pictures and text. build places the buttons, the title, the first picture and a paged text, and
 * every page turn calls back through pageChanged to show that page's picture, scaled by getPicture
 * to the layout's largest size. Sizes and fonts come from the resolution layout when one can be
 * read.
 */
#include "play/board_dialogs.h"

#include <allegro.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/font_library.h"
#include "alw/list_box.h"
#include "alw/widgets.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "app/screen_utils.h"

namespace {

// The top of a question's Confirm button.
constexpr int kConfirmTop = 300;
// A tall question board's text: its width, and the room kept under it.
constexpr int kTallTextWidth = 280;
// With the Ok at 160, a wrapped question may use 160 - 10 - 20 = 130 pixels below its top at 20.
constexpr int kTallMargin = 10;
// Its Ok and Cancel, one above the other at the board's foot on the right (where the picture
// question puts them): a short question leaves no empty board under its buttons.
constexpr int kTallButtonsX = 230;
// Cancel sits 35 pixels below Ok.
constexpr int kTallOkY = 160;
constexpr int kTallCancelY = 195;

// The widget frames' colour (the fourth of the default widget colours).
int frame_colour() { return makecol(72, 32, 16); }

// The layout's picture message set-up of the size (1 large, else normal); the 1024 x 768 one
// when no layout can be read.
SmartDialogConfig smart_dialog_config(int size) {
    // Fields as used below: first names the background picture, second and value give the font
    // family and size, and point is the largest picture size.
    if (const std::shared_ptr<ResolutionConfig> layout = get_resolution_config())
        return size == 1 ? layout->smartDialogLarge : layout->smartDialogNormal;
    SmartDialogConfig fallback;
    fallback.first = size == 1 ? "dialog640x480" : "dialog480x360";
    fallback.second = "Sylfaen";
    fallback.value = size == 1 ? 17 : 15;
    fallback.point = size == 1 ? zul::Point(192, 192) : zul::Point(128, 128);
    return fallback;
}

// extra is 1 for the title font, one size larger. Without a library or the font, the fixed Sylfaen
// 17 serves for the title and Sylfaen 15 for the body.
alw::Font* layout_font(const SmartDialogConfig& config, int extra) {
    alw::FontLibrary* library = alw::FontLibrary::getInstance();
    alw::Font* font = library ? library->getFont(config.second, config.value + extra, 0) : nullptr;
    return font ? font : (extra ? get_font_sylfaen17() : get_font_sylfaen15());
}

// The x of a text of that width centred in a box (0 when it does not fit).
int centred_x(int box, const std::string& text) {
    // Measured with the dialogs' text font, whatever font the text is later drawn with.
    return centre_offset(box, QuorvaneInGameDialog::getTextFont()->getTextWidth(text));
}

}  // namespace

// ---- Tall board

TallboardYesNoDialog::TallboardYesNoDialog(const std::string& question, BITMAP* canvas)
    : CustomBitmapsDialogBase(question, -1, -1, canvas) {
    addBackground(dialogPicture("dialog320x240"));
    alw::Font* font = getTextFont();
    // A missing font, or a question that fits in 280 pixels, is centred as it is at y 20.
    if (!font || font->getTextWidth(question) <= kTallTextWidth) {
        addTextLines(centred_x(320, question), 20, question, alw::color_dark_gray);
    } else {
        // A question wider than the board is wrapped to the board's width above the buttons;
        // what would reach them is left for the tooltip, which holds it whole.
        std::string shown = question;
        // The question is wider than 280 pixels here, so it has a first character. That character
        // is upper-cased in the shown copy only; the dialog's name keeps the original.
        shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
        const int room = kTallOkY - kTallMargin - 20;
        auto* text = new alw::StaticText(font, shown, alw::color_dark_gray, zul::Point(20, 20), kTallTextWidth, 0,
                                         nullptr, nullptr);
        // The text is laid out at full height first. If it is taller than the room, it is set
        // again cut to the room, and the tooltip gets the whole text.
        if (text->getTextHeight() > room) {
            text->setText(shown, kTallTextWidth, room);
            text->setToolTip(shown);
        }
        addComponent(text);
    }
    addOkButton(kTallButtonsX, kTallOkY, "Ok", true);
    addCancelButton(kTallButtonsX, kTallCancelY, "Cancel");
}

// ---- Boards

BoardYesNoDialogBase::BoardYesNoDialogBase(const std::string& title, BITMAP* canvas)
    : CustomBitmapsDialogBase(title, -1, -1, canvas) {
    addBackground(dialogPicture("dialog320x240"));
    addTextLines(centred_x(320, title), 15, title, alw::color_dark_gray);
    addOkButton(140, 190, "Ok", true);
    addCancelButton(215, 190, "Cancel");
    // In screen coordinates (the dialog's x and y are added): 25 in, and 15 down, or 45 down under
    // a title.
    bodyOrigin = zul::Point(getX() + 25, getY() + (title.empty() ? 15 : 45));
}

BoardOkDialogBase::BoardOkDialogBase(const std::string& title, BITMAP* canvas)
    : CustomBitmapsDialogBase(title, -1, -1, canvas) {
    addBackground(dialogPicture("dialog480x360"));
    addTextLines(centred_x(480, title), 30, title, alw::color_dark_gray);
    addOkButton(210, 310, "Ok", true);
    // As the yes/no board, but on the larger picture: 30 down, or 60 down under a title.
    bodyOrigin = zul::Point(getX() + 25, getY() + (title.empty() ? 30 : 60));
}

BoardTextDialog::BoardTextDialog(const std::string& title, const std::string& text, BITMAP* canvas)
    : BoardOkDialogBase(title, canvas) {
    // At (20, 60) and 270 wide, whatever the title.
    addComponent(new alw::StaticText(get_font_sylfaen15(), text, alw::color_dark_gray, zul::Point(20, 60), 270, 0,
                                     nullptr, nullptr));
}

SmartInfoDialog::SmartInfoDialog(const std::string& title, const std::string& text, BITMAP* canvas)
    : BoardOkDialogBase(title, canvas) {
    // Sized from the background component, or 480 x 360 if it is missing; at that size the text
    // box is 445 x 260.
    const alw::DialogComponent* background = findComponent("background");
    const int w = background ? background->w : 480;
    const int h = background ? background->h : 360;
    addComponent(new alw::StaticText(get_font_sylfaen15(), text, alw::color_dark_gray, zul::Point(25, 60), w - 35,
                                     h - 100, nullptr, nullptr));
}

// ---- Picture message

SmartInfoDialogEx::SmartInfoDialogEx(bool withCancel, const std::string& title, const std::string& text_,
                                     const qvx::DialogPicture& picture, int size_, BITMAP* canvas)
    : CustomBitmapsDialogBase(title, -1, -1, canvas), text(text_) {
    // A picture without a bitmap is dropped, leaving a text-only message.
    if (picture.bitmap && !picture.bitmap->empty())
        pictures.push_back(picture);
    build(withCancel, size_);
}

SmartInfoDialogEx::SmartInfoDialogEx(bool withCancel, const std::string& title, const std::string& text_,
                                     const std::vector<qvx::DialogPicture>& pictures_, int size_, BITMAP* canvas)
    : CustomBitmapsDialogBase(title, -1, -1, canvas), text(text_), pictures(pictures_) {
    build(withCancel, size_);
}

void SmartInfoDialogEx::build(bool withCancel, int size_) {
    // Set before smart_dialog_config and getPicture read it.
    size = size_;
    const SmartDialogConfig config = smart_dialog_config(size);
    BITMAP* background = dialogPicture(config.first);
    const int w = background->w;
    const int h = background->h;
    addBackground(background);

    // The buttons are anchored to the background's bottom-right corner. On 480 x 360, Ok is at
    // (390, 315); with Cancel, Ok moves to (390, 280) and Cancel takes (390, 315).
    const int bx = w - 90;
    const int by = h - 45;
    if (withCancel) {
        addOkButton(bx, by - 35, "Ok", true);
        addCancelButton(bx, by, "Cancel");
    } else {
        addOkButton(bx, by, "Ok", true);
    }

    const qvx::DialogPicture first = getPicture(0);
    const bool hasPicture = first.bitmap && !first.bitmap->empty();
    const int pw = hasPicture ? first.bitmap->getWidth() : 0;
    const int ph = hasPicture ? first.bitmap->getHeight() : 0;
    const std::string& title = getName();
    const int top = title.empty() ? 20 : 35;
    // The text starts 15 pixels to the right of the picture, which sits at x 10.
    const int tx = hasPicture ? pw + 25 : 10;
    const int tw = hasPicture ? w - pw - 35 : w - 35;
    // E.g. 360 high, with a title and Cancel: 360 - 100 - 40 = 220.
    const int th = (title.empty() ? h - 80 : h - 100) - (withCancel ? 40 : 0);

    alw::Font* body = layout_font(config, 0);
    alw::Font* heading = layout_font(config, 1);
    addTitle(title, alw::color_brown, heading);

    if (hasPicture) {
        pictureComponent = new alw::BitmapProc("pic", first.bitmap->clone(), zul::Point(10, top));
        pictureComponent->setAlpha(first.alpha);
        addComponent(pictureComponent);
        // A frame starting one pixel left of and above the picture.
        addComponent(new alw::StaticBoxProc(body, zul::Rect(9, top - 1, pw + 10, top + ph), "", frame_colour(), -1,
                                            nullptr));
    }
    // Both page callbacks go to pageChanged, so every page turn refreshes the picture.
    textComponent = new alw::StaticText(body, text, alw::color_brown, zul::Point(tx, top), tw, th, &pageChanged,
                                        &pageChanged);
    // The page buttons go 20 pixels below the text box, and 40 pixels lower again when Cancel is
    // present.
    alw::StaticText::createPageButtons(body, this, textComponent, top + th + 20 + (withCancel ? 40 : 0));
}

// Returns an empty picture when the index is out of range, and an empty picture as it is.
// Otherwise it returns a new copy: unchanged if it fits the largest size, else scaled by the same
// percentage on both sides. scale works out to 10000 / r, where r is the larger over-size: 256 x
// 192 against 128 x 128 gives rw 200, rh 150 and scale 50, so the copy is 128 x 96.
qvx::DialogPicture SmartInfoDialogEx::getPicture(int index) const {
    if (index < 0 || index >= static_cast<int>(pictures.size()))
        return qvx::DialogPicture();
    const qvx::DialogPicture& picture = pictures[static_cast<std::size_t>(index)];
    if (!picture.bitmap || picture.bitmap->empty())
        return picture;
    const zul::Point largest = smart_dialog_config(size).point;
    const int width = picture.bitmap->getWidth();
    const int height = picture.bitmap->getHeight();
    BITMAP* copy = nullptr;
    if (largest.x > 0 && largest.y > 0 && (width > largest.x || height > largest.y)) {
        const double rw = 100.0 * width / largest.x;
        const double rh = 100.0 * height / largest.y;
        const double r = rw > rh ? rw : rh;
        const int scale = static_cast<int>(100.0 - 100.0 * (r - 100.0) / r);
        copy = picture.bitmap->getScaledCopyPercent(scale, scale);
    } else {
        copy = picture.bitmap->clone();
    }
    return qvx::DialogPicture(std::make_shared<alw::albitmap>(copy), picture.alpha);
}

// Called by the text widget with the dialog, and forwards to the instance.
void SmartInfoDialogEx::pageChanged(alw::AllegroDialogBase* dialog) {
    if (auto* self = dynamic_cast<SmartInfoDialogEx*>(dialog))
        self->onPageChanged();
}

void SmartInfoDialogEx::onPageChanged() {
    // Without a picture component the first picture was empty, so page turns never bring in a
    // picture.
    if (!textComponent || !pictureComponent)
        return;
    // Page numbers start at 1, so page 2 shows picture index 1. Pages past the list, or pages
    // whose picture is empty, keep the picture already shown.
    const int page = textComponent->getPageNumber() - 1;
    if (page < 0 || page >= static_cast<int>(pictures.size()))
        return;
    const qvx::DialogPicture picture = getPicture(page);
    if (!picture.bitmap || picture.bitmap->empty())
        return;
    pictureComponent->setBitmap(picture.bitmap->release());
    pictureComponent->setAlpha(picture.alpha);
}

// ---- Question with answers

QuestionDialog::QuestionDialog(const std::string& question_, const std::vector<std::string>& options_)
    : CustomBitmapsDialogBase("", -1, -1, alw::DoubleBuffer::getBuffer()), question(question_), options(options_) {
    addBackground(dialogPicture("dialog480x360"));
    auto* text = new alw::StaticText(get_font_sylfaen15(), question, alw::color_black, zul::Point(20, 20), 440, 0,
                                     nullptr, nullptr);
    addComponent(text);
    // The list starts 30 pixels below the question and is at most 200 tall: a 40-pixel question
    // gives a list from 70 to 270, a 100-pixel one a list from 130 to 294.
    const int q = text->getTextHeight();
    // The list ends above the Confirm button, however long the question.
    list = new alw::ListProc(get_font_sylfaen15(), zul::Rect(20, q + 30, 460, std::min(q + 230, kConfirmTop - 6)), options,
                             alw::ListProc::Selection(options.empty() ? -1 : 0, 0), nullptr, nullptr,
                             alw::WidgetColors(), false);
    addComponent(list);
    // ENTER confirms, as it presses OK on the other boards.
    addComponent(new alw::ButtonProc<QuestionDialog>(get_font_sylfaen15(), alw::ButtonBase::eExit, false, 1,
                                                     zul::Point(200, kConfirmTop), this, nullptr, "Confirm", "", KEY_ENTER));
}

// -1 when no list was made.
int QuestionDialog::getSelectedIndex() const { return list ? list->getSelectedIndex() : -1; }

// ---- Radio buttons

void RadioDialogBase::addRadio(const std::string& caption, int y) {
    addComponent(new alw::RadioButtonProc("", caption, zul::Point(45, y), 0, 1, false, nullptr));
}

// The position counts radio buttons only, in component order. With none selected the answer is 0,
// the same as for the first.
int RadioDialogBase::getSelected() const {
    int position = 0;
    for (alw::DialogComponent* component : getComponents()) {
        auto* radio = dynamic_cast<alw::RadioButtonProc*>(component);
        if (!radio)
            continue;
        if (radio->isSelected())
            return position;
        ++position;
    }
    return 0;
}

// The radio at index is selected and the rest are cleared; an index out of range clears them all.
void RadioDialogBase::select(int index) {
    int position = 0;
    for (alw::DialogComponent* component : getComponents())
        if (auto* radio = dynamic_cast<alw::RadioButtonProc*>(component))
            radio->setSelected(position++ == index);
}

// A new 32-bit bitmap of the same size, owned by the caller, or null for a missing or empty
// picture or a failed creation.
BITMAP* picture_copy(const std::shared_ptr<alw::albitmap>& picture) {
    if (!picture || picture->empty())
        return nullptr;
    BITMAP* source = picture->get();
    BITMAP* copy = alw::create_bitmap32(source->w, source->h);
    if (copy)
        blit(source, copy, 0, 0, 0, 0, source->w, source->h);
    return copy;
}
