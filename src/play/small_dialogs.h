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

#endif
