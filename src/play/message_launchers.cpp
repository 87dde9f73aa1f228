/*
 * Builds each of the play screen's messages and questions as its dialog class, drawn onto the
 * double buffer's back buffer, and hands it to the dialog runner; the yes/no forms return what
 * launch_question_dialog returns. The picture helpers turn an image file or a unit picture into a
 * qvx::DialogPicture. The map's event questions at the end format their text with zul::Format and
 * pair it with one of those pictures in the normal-size question dialog.
 */
#include "play/message_launchers.h"

#include <memory>

#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "alw/resource_manager.h"
#include "play/board_dialogs.h"
#include "play/dialog_runner.h"
#include "zul/format.h"

namespace {

// Fetched anew each time a dialog is made rather than stored, so each dialog gets the buffer the
// double buffer holds at that moment.
BITMAP* back_buffer() { return alw::DoubleBuffer::getBuffer(); }

}  // namespace

bool show_large_yes_no_dialog(const std::string& question) {
    return launch_question_dialog(new TallboardYesNoDialog(question, back_buffer()));
}

void show_board_text_dialog(const std::string& title, const std::string& text) {
    launch_question_dialog(new BoardTextDialog(title, text, back_buffer()));
}

void show_picture_message(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                          int size) {
    launch_question_dialog(new SmartInfoDialogEx(false, title, text, picture, size, back_buffer()));
}

bool show_picture_question(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                           int size) {
    return launch_question_dialog(new SmartInfoDialogEx(true, title, text, picture, size, back_buffer()));
}

void show_objective_message(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                            int size) {
    // The same dialog as show_picture_message; only the "objective" tag, set before the run, tells
    // it apart.
    auto* dialog = new SmartInfoDialogEx(false, title, text, picture, size, back_buffer());
    dialog->setTag("objective");
    launch_question_dialog(dialog);
}

void show_picture_message_with_image(const std::string& title, const std::string& text,
                                     const std::vector<qvx::DialogPicture>& pictures, int size) {
    launch_question_dialog(new SmartInfoDialogEx(false, title, text, pictures, size, back_buffer()));
}

int show_question_with_answers(const std::string& question, const std::vector<std::string>& options) {
    auto* dialog = new QuestionDialog(question, options);
    const DialogResult result = launch_dialog(dialog);
    // A result without a holder counts as no answer and gives -1; otherwise the dialog's selected
    // index is read after the run.
    return result.holder ? dialog->getSelectedIndex() : -1;
}

qvx::DialogPicture image_file_picture(const std::string& path) {
    auto picture = std::make_shared<alw::albitmap>(path.c_str());
    // An image that fails to load leaves an empty albitmap, which becomes the empty picture; the
    // false flag is what separates file pictures from the unit pictures below.
    return picture->empty() ? qvx::DialogPicture() : qvx::DialogPicture(picture, false);
}

qvx::DialogPicture unit_picture(const std::string& name) {
    // A null copy becomes the empty picture; a non-null one is wrapped with the flag set to true.
    BITMAP* copy = alw::ResourceManager::getInstance()->getBitmapCopy("units_v2", name);
    return copy ? qvx::DialogPicture(std::make_shared<alw::albitmap>(copy), true) : qvx::DialogPicture();
}

bool ask_sacrifice_for_mana(int mana) {
    return show_picture_question("Sacrifice", (zul::Format("Sacrifice for %1% mana?") % mana).str(),
                                 image_file_picture("assets/images/skull_pile.bmp"), 0);
}

bool ask_slave_trade(int count, int price, bool selling) {
    // For example selling = true, count = 3 and price = 50 give "Sell 3 slaves for 50 gold?".
    return show_picture_question("Slave Market",
                                 (zul::Format("%1%%2% slaves for %3% gold?") % (selling ? "Sell " : "Buy ") % count %
                                  price)
                                     .str(),
                                 unit_picture("human_prisoner"), 0);
}

bool ask_food_cart_price(int price) {
    return show_picture_question(
        "Halfling merchant",
        (zul::Format("Halflings merchants are greedy. They ask %1% gold for a food cart.") % price).str(),
        unit_picture("halfling_slinger"), 0);
}
