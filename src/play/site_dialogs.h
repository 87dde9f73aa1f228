// The boards of the player's own sites opened by a click on the map: what an orc or Uruk-hai
// hut produces and what a portal lets through, with the portal's Dark Knight. The choice takes
// effect as soon as it is ticked; N and P step to the player's next or previous site of the
// same kind, and the view, the selection and the information panel follow.
//
// Render thread only.
#ifndef QV_PLAY_SITE_DIALOGS_H
#define QV_PLAY_SITE_DIALOGS_H

#include "play/board_dialogs.h"

class Hut;
class Portal;

class EditHutDialog : public RadioDialogBase {
public:
    EditHutDialog(Hut& hut, BITMAP* canvas);

    // The ticked choice becomes the hut's production, and the units it makes are drawn.
    void drawBody() override;
    // N and P step to the next or previous hut of the owner and kind (wrapping); F1 as every
    // dialog. Always 0.
    int onKey(int key) override;
    Hut& getHut() const { return *hut; }

private:
    Hut* hut;
};

class EditPortalDialog : public RadioDialogBase {
public:
    EditPortalDialog(Portal& portal, BITMAP* canvas);

    // The ticked choice becomes what the portal releases.
    void drawBody() override;
    // N and P step to the next or previous portal of the owner (wrapping); F1 as every dialog.
    // Always 0.
    int onKey(int key) override;
    // The knight's picture, name and "(alive)" or "(dead)"; kept as they are for a portal
    // without a knight.
    void showDarkKnight();
    Portal& getPortal() const { return *portal; }

private:
    Portal* portal;
};

// The boards as a click on the own site opens them; the answer is not used.
void launch_edit_hut_dialog(Hut& hut);
void launch_edit_portal_dialog(Portal& portal);

#endif
