// The battle engine's door to the screen and the keyboard. A battle that is watched draws its
// field and its message lines, sleeps between redraws, waits for keys, saves screenshots and
// takes photos of the fight; the engine itself decides when (and what the keys mean), and this
// service does the drawing and the waiting. The program installs the real one over the GUI
// toolkit; tests install a recording fake (tests/support/fake_battle_screen.h). Until one is
// installed the quiet default draws nothing, sleeps not at all, has no keys waiting and reads
// key 0 at once, so a battle runs to its end without a display.
#ifndef QV_APP_COMMON_BATTLE_SCREEN_H
#define QV_APP_COMMON_BATTLE_SCREEN_H

#include <cstdint>
#include <memory>
#include <string>

#include "app/common/services.h"

namespace battle {
class Battle;
}

namespace qvx {

class BattleScreenService {
public:
    // The colours of the detailed mode's circles (0x00RRGGBB).
    static constexpr std::int32_t kWhite = 0xFFFFFF;
    static constexpr std::int32_t kRed = 0xFF0000;

    virtual ~BattleScreenService() = default;

    // A new battle: the 400 x 280 picture the battlefield is drawn into (the program hands
    // every battle the same one and clears nothing: only a shown fight paints it); null when
    // nothing is drawn.
    virtual std::shared_ptr<alw::albitmap> createFieldPicture();
    // A shown fight begins: the back buffer is cleared, and the ground (or water), a defending
    // machine's picture and the walls go into the battle's field picture.
    virtual void drawBackground(const battle::Battle& battle);
    // One redraw of a watched battle, in two halves around the pause: the battlefield with its
    // units is composed, then (after the pause) shown with the side panels and the help lines.
    virtual void composeField(const battle::Battle& battle);
    virtual void showField(const battle::Battle& battle);
    // The pause between two redraws.
    virtual void sleep(int milliseconds);
    // A circle outline of the detailed mode straight into the back buffer.
    virtual void drawCircle(int x, int y, int radius, std::int32_t colour);
    // One message line, white, at (x, y) on the back buffer; the height of such a line.
    virtual void drawTextLine(const std::string& text, int x, int y);
    virtual int lineHeight();
    // Shows the frame drawn so far.
    virtual void flip();
    // A key is waiting; the next key (waits for one): Allegro's value, the scancode in the
    // high byte and the character in the low byte.
    virtual bool keyPressed();
    virtual int readKey();
    // The F1 screenshot of the play screen.
    virtual void saveScreenshot();
    // The photos of a fought battle: a session is started before the first round, a photo is
    // taken twice a round, and the session ends with the battle.
    virtual void startPhotos();
    virtual void takePhoto();
    virtual void endPhotos();
    virtual void setMouseVisible(bool visible);
    // The save-replay dialog over "replay/" and "*.rep": the path the player chose, empty when
    // cancelled (the quiet default).
    virtual std::string saveReplayDialog();
    // A shown fight (or replay) is over: the keys typed during it are dropped, the pointer is
    // shown and the screen goes back to the game's frames.
    virtual void endBattle();
};

BattleScreenService& battle_screen();
void install_battle_screen_service(BattleScreenService* service);

using ScopedBattleScreenService =
    ScopedService<BattleScreenService, battle_screen, install_battle_screen_service>;

}  // namespace qvx

#endif
