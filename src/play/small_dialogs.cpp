#include "play/small_dialogs.h"

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/font.h"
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
    addTextLines(width < kBoxWidth ? (kBoxWidth - width) / 2 : 0, 40, question, alw::color_dark_gray);
    addOkButton(55, 70, "Yes", true);
    addCancelButton(135, 70, "No");
}
