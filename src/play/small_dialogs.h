// The play screen's small message and question dialogs.
#ifndef QV_PLAY_SMALL_DIALOGS_H
#define QV_PLAY_SMALL_DIALOGS_H

#include <string>

#include "play/in_game_dialog.h"

// A 250 x 150 message, wrapped to 230 pixels, with "Ok" (ENTER).
class SmallOkDialog : public CustomBitmapsDialogBase {
public:
    SmallOkDialog(const std::string& message, BITMAP* canvas);
};

// A 250 x 150 question, underlined and centred, with "Yes" (ENTER) and "No" (ESC).
class SmallYesNoDialog : public CustomBitmapsDialogBase {
public:
    SmallYesNoDialog(const std::string& question, BITMAP* canvas);
};

// The 250 x 150 "Replace <file name>?" asked before a save writes over a file that is not the
// game's own, underlined and centred. No is the answer unless Yes is clicked: "Yes" has no key,
// "No" answers ENTER as well as ESC (an Enter pressed by habit keeps the file), and a dialog
// accepted unseen (a computer's turn) answers No. A long name takes a smaller size, then is cut
// in its middle with "...", its start and its end kept (the question stays inside the box and
// the whole of it is the tooltip).
class ReplaceFileDialog : public CustomBitmapsDialogBase {
public:
    ReplaceFileDialog(const std::string& fileName, BITMAP* canvas);

    // No.
    void closeAccepted() override;
    // ENTER answers No; the other keys as in every in-game dialog.
    int onKey(int key) override;
};

#endif
