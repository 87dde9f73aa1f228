#include "play/small_dialogs.h"

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/font.h"
#include "app/game_fonts.h"

namespace {

constexpr int kTextWidth = 230;
constexpr int kBoxWidth = 250;

}  // namespace

SmallOkDialog::SmallOkDialog(const std::string& message, BITMAP* canvas)
    : CustomBitmapsDialogBase(message, -1, -1, canvas) {
    addBackground(dialogPicture("dialog250x150"));
    // Placed by the text's width in the dialogs' text font, wrapped in Sylfaen 15.
    const int width = getTextFont()->getTextWidth(message);
    const int x = width < kTextWidth ? (kTextWidth - width) / 2 + 10 : 10;
    addComponent(new alw::StaticText(get_font_sylfaen15(), message, alw::color_dark_gray, zul::Point(x, 40),
                                     kTextWidth, 0, nullptr, nullptr));
    addOkButton(95, 95, "Ok", true);
}

SmallYesNoDialog::SmallYesNoDialog(const std::string& question, BITMAP* canvas)
    : CustomBitmapsDialogBase(question, -1, -1, canvas) {
    addBackground(dialogPicture("dialog250x150"));
    const int width = getTextFont()->getTextWidth(question);
    addTextLines(width < kBoxWidth ? (kBoxWidth - width) / 2 : 0, 40, question, alw::color_dark_gray);
    addOkButton(55, 70, "Yes", true);
    addCancelButton(135, 70, "No");
}
