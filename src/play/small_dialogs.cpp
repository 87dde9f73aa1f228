#include "play/small_dialogs.h"

#include <allegro.h>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/font.h"
#include "alw/widgets.h"
#include "app/game_fonts.h"

namespace {

constexpr int kTextWidth = 230;
constexpr int kBoxWidth = 250;
// The small message: its text's top, the Ok button's top and the room kept between them, the
// smallest size a long message shrinks to, and the space between its lines.
constexpr int kTextTop = 40;
constexpr int kOkTop = 95;
constexpr int kGap = 4;
constexpr int kSmallestText = 12;
constexpr int kLineSpacing = 2;
// The small question: its line's top, its Yes and No buttons' left edges and their top.
constexpr int kQuestionTop = 40;
constexpr int kYesX = 55;
constexpr int kNoX = 135;
constexpr int kButtonsTop = 70;
constexpr int kButtonStyle = 1;

}  // namespace

SmallOkDialog::SmallOkDialog(const std::string& message, BITMAP* canvas)
    : CustomBitmapsDialogBase(message, -1, -1, canvas) {
    addBackground(dialogPicture("dialog250x150"));
    // Placed by the text's width in the dialogs' text font, wrapped in Sylfaen 15 above the Ok
    // button: a longer message (a path that names a removed file) in a smaller size, else cut
    // with "..." and whole in the tooltip.
    const int width = getTextFont()->getTextWidth(message);
    const int x = width < kTextWidth ? (kTextWidth - width) / 2 + 10 : 10;
    const alw::FittedText fitted = alw::fit_lines(get_font_sylfaen15(), message, kTextWidth, kOkTop - kGap - kTextTop,
                                                  kSmallestText, kLineSpacing);
    auto* text = new alw::StaticText(fitted.font, fitted.text, alw::color_dark_gray, zul::Point(x, kTextTop), kTextWidth,
                                     0, nullptr, nullptr);
    if (fitted.cut)
        text->setToolTip(message);
    addComponent(text);
    addOkButton(95, kOkTop, "Ok", true);
}

SmallYesNoDialog::SmallYesNoDialog(const std::string& question, BITMAP* canvas)
    : CustomBitmapsDialogBase(question, -1, -1, canvas) {
    addBackground(dialogPicture("dialog250x150"));
    const int width = getTextFont()->getTextWidth(question);
    addTextLines(width < kBoxWidth ? (kBoxWidth - width) / 2 : 0, kQuestionTop, question, alw::color_dark_gray);
    addOkButton(kYesX, kButtonsTop, "Yes", true);
    addCancelButton(kNoX, kButtonsTop, "No");
}

ReplaceFileDialog::ReplaceFileDialog(const std::string& fileName, BITMAP* canvas)
    : CustomBitmapsDialogBase("Replace " + fileName + "?", -1, -1, canvas) {
    addBackground(dialogPicture("dialog250x150"));
    const std::string lead = "Replace ";
    const std::string tail = "?";
    const std::string question = lead + fileName + tail;
    // On one line inside the box: a smaller size, else the name cut in its middle, its lead and
    // its '?' kept. Its start and its end (the extension with it) stay, which tell apart the
    // names of one game's saves that differ only in their last letters.
    alw::FittedText fitted = alw::fit_text(getTextFont(), question, kTextWidth, kSmallestText);
    if (fitted.cut) {
        const int room = kTextWidth - fitted.font->getTextWidth(lead) - fitted.font->getTextWidth(tail);
        fitted.text = lead + alw::cut_text_middle(*fitted.font, fileName, room) + tail;
    }
    const int width = fitted.font->getTextWidth(fitted.text);
    const int x = (kBoxWidth - width) / 2;
    auto* text = new alw::Label(fitted.font, fitted.text, alw::color_dark_gray, zul::Point(x, kQuestionTop));
    text->setName("Question");
    if (fitted.cut)
        text->setToolTip(question);
    addComponent(text);
    addComponent(new alw::StaticLine(alw::color_dark_gray,
                                     zul::Point(x, kQuestionTop + fitted.font->getHeight() + 2), width));
    addComponent(new alw::ButtonProc<CustomBitmapsDialogBase>(
        get_font_sylfaen15(), alw::ButtonBase::eExit, false, kButtonStyle, zul::Point(kYesX, kButtonsTop), this,
        &CustomBitmapsDialogBase::onAccept, "Yes", "Yes", -1));
    addCancelButton(kNoX, kButtonsTop, "No");
    getCancelButton()->setName("No");
}

void ReplaceFileDialog::closeAccepted() { close(0); }

int ReplaceFileDialog::onKey(int key) {
    const int scancode = key >> 8;
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) {
        close(0);
        return D_USED_CHAR;
    }
    return CustomBitmapsDialogBase::onKey(key);
}
