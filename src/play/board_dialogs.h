// The play screen's boards: the tall question, the question and message boards the unit,
// choice and report dialogs are built on, the text boards, the picture message with its pages
// and pictures, the question with a list of answers and the board of radio buttons.
//
// Every board lies on a picture of "gui/dialogs", centred over the map view.
#ifndef QV_PLAY_BOARD_DIALOGS_H
#define QV_PLAY_BOARD_DIALOGS_H

#include <memory>
#include <string>
#include <vector>

#include "app/common/turn_services.h"
#include "play/in_game_dialog.h"
#include "zul/point.h"

namespace alw {
class albitmap;
class BitmapProc;
class ListProc;
class StaticText;
}  // namespace alw

// A 320 x 240 question, underlined and centred at the top, "Ok" (ENTER) above "Cancel" (ESC).
class TallboardYesNoDialog : public CustomBitmapsDialogBase {
public:
    TallboardYesNoDialog(const std::string& question, BITMAP* canvas);
};

// The 320 x 240 question board: the title underlined and centred, "Ok" and "Cancel" at the
// bottom right; subclasses draw their body from bodyOrigin (screen pixels).
class BoardYesNoDialogBase : public CustomBitmapsDialogBase {
public:
    BoardYesNoDialogBase(const std::string& title, BITMAP* canvas);
    const zul::Point& getBodyOrigin() const { return bodyOrigin; }

protected:
    zul::Point bodyOrigin;
};

// The 480 x 360 message board: the title underlined and centred, "Ok" at the bottom middle;
// subclasses draw their body from bodyOrigin (screen pixels).
class BoardOkDialogBase : public CustomBitmapsDialogBase {
public:
    BoardOkDialogBase(const std::string& title, BITMAP* canvas);
    const zul::Point& getBodyOrigin() const { return bodyOrigin; }

protected:
    zul::Point bodyOrigin;
};

// The message board with the text wrapped to 270 pixels.
class BoardTextDialog : public BoardOkDialogBase {
public:
    BoardTextDialog(const std::string& title, const std::string& text, BITMAP* canvas);
};

// The message board with the text wrapped to the board and paged.
class SmartInfoDialog : public BoardOkDialogBase {
public:
    SmartInfoDialog(const std::string& title, const std::string& text, BITMAP* canvas);
};

// The picture message: a title, a paged text and a picture per page (scaled down to the
// layout's largest picture), in the layout's normal (size 0) or large (1) dialog, with "Ok"
// or "Ok" and "Cancel".
class SmartInfoDialogEx : public CustomBitmapsDialogBase {
public:
    SmartInfoDialogEx(bool withCancel, const std::string& title, const std::string& text,
                      const qvx::DialogPicture& picture, int size, BITMAP* canvas);
    SmartInfoDialogEx(bool withCancel, const std::string& title, const std::string& text,
                      const std::vector<qvx::DialogPicture>& pictures, int size, BITMAP* canvas);

    // The page's picture, scaled down to fit (a fresh copy); empty past the list.
    qvx::DialogPicture getPicture(int index) const;
    alw::StaticText* getTextComponent() const { return textComponent; }
    alw::BitmapProc* getPictureComponent() const { return pictureComponent; }

private:
    void build(bool withCancel, int size);
    // The text's page changed: the page's picture, when the list has one.
    void onPageChanged();
    static void pageChanged(alw::AllegroDialogBase* dialog);

    alw::StaticText* textComponent = nullptr;
    alw::BitmapProc* pictureComponent = nullptr;
    std::string text;
    std::vector<qvx::DialogPicture> pictures;
    int size = 0;
};

// A question with a list of answers and "Confirm"; the first answer is chosen at first.
class QuestionDialog : public CustomBitmapsDialogBase {
public:
    QuestionDialog(const std::string& question, const std::vector<std::string>& options);
    // The answer chosen in the list.
    int getSelectedIndex() const;
    alw::ListProc* getList() const { return list; }

private:
    std::string question;
    std::vector<std::string> options;
    alw::ListProc* list = nullptr;
};

// The message board with a column of radio buttons (group 0, square).
class RadioDialogBase : public BoardOkDialogBase {
public:
    using BoardOkDialogBase::BoardOkDialogBase;

    void addRadio(const std::string& caption, int y);
    // The position of the first selected radio button; 0 when none is.
    int getSelected() const;
    // Only the radio button at that position selected.
    void select(int index);
};

// A copy of the picture for a widget to own; null for none or an empty one.
BITMAP* picture_copy(const std::shared_ptr<alw::albitmap>& picture);

#endif
