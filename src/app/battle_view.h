// The watched battle on the screen: the real battle screen door. The 400 x 280 field (ground or
// water, a defending cart's or siege engine's picture, the castle's walls) is drawn once into
// the battle's field picture; every redraw copies it onto the battle canvas (battle_view_buffer),
// draws the units over it in row order, then puts the canvas at (120, 100) on the cleared back
// buffer with the two side panels, the round line and the help lines, and shows the frame.
// Keys come from Allegro's key buffer; the photos of the fight are taken from the canvas.
//
// While a fight is on the screen the render thread draws no frames (battle_holds_screen); the
// door gives the screen back at the end of the fight. Once the program is asked to end, the
// door draws and waits for nothing and answers every key question with Esc, so the fight ends
// at once, unseen.
//
// The layout itself (the units' order and places, the panels' lines, the help lines) goes to a
// BattleCanvas, which the door fills with Allegro drawing and tests with a recording one.
#ifndef QV_APP_BATTLE_VIEW_H
#define QV_APP_BATTLE_VIEW_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "app/battle_photo.h"
#include "app/common/battle_screen.h"

class UnitTemplate;

namespace game {

// Where a redraw goes. Colours are 0x00RRGGBB.
class BattleCanvas {
public:
    virtual ~BattleCanvas() = default;
    // A unit's picture into the battle canvas, its top-left at (x, y), through its alpha.
    virtual void fieldPicture(const std::shared_ptr<alw::albitmap>& picture, int x, int y) = 0;
    // An outlined 40 x 40 box into the battle canvas, in place of a missing picture.
    virtual void fieldBox(int x, int y) = 0;
    // A picture onto the back buffer, masked.
    virtual void screenPicture(const std::shared_ptr<alw::albitmap>& picture, int x, int y) = 0;
    // A line of text onto the back buffer; large: the round line's font.
    virtual void screenText(const std::string& text, int x, int y, std::int32_t colour, bool large) = 0;
    // The height of a line of the panels, the help lines and the message lines.
    virtual int lineHeight() = 0;
};

// The battle pictures of the templates (front or rear, mounted or dismounted), fetched once per
// fight and kept. A missing one is logged once per template and fight ("battlepic not found for
// unit=<typeName>)") and answers null.
class BattlePictures {
public:
    const std::shared_ptr<alw::albitmap>& get(const UnitTemplate* unitTemplate, bool front, bool dismounted);
    void clear();

private:
    std::map<std::tuple<const UnitTemplate*, bool, bool>, std::shared_ptr<alw::albitmap>> pictures_;
    std::set<const UnitTemplate*> missing_;
};

constexpr std::int32_t kBattleWhite = 0xFFFFFF;
constexpr std::int32_t kBattleGrey = 0x646464;

// The units over the field: the defenders' and the attackers' battle units sorted by y, then x,
// each picture in its 40 x 40 box (centred when smaller, raised to the box's bottom when
// higher), a box for a missing picture.
void compose_battle_units(const battle::Battle& battle, BattleCanvas& canvas, BattlePictures& pictures);
// The attacker's panel (right), the defenders' (left; both defending armies) and the round line.
void draw_battle_panels(const battle::Battle& battle, BattleCanvas& canvas);
// The four grey help lines at x 20 from y 525, or 585 for the large resolution option.
void draw_battle_help(const battle::Battle& battle, BattleCanvas& canvas, bool lowered);

// True while a watched fight holds the screen: the render thread draws no frames then.
bool battle_holds_screen();

class ShellBattleScreenService : public qvx::BattleScreenService {
public:
    ShellBattleScreenService();
    ~ShellBattleScreenService() override;

    std::shared_ptr<alw::albitmap> createFieldPicture() override;
    void drawBackground(const battle::Battle& battle) override;
    void composeField(const battle::Battle& battle) override;
    void showField(const battle::Battle& battle) override;
    void sleep(int milliseconds) override;
    void drawCircle(int x, int y, int radius, std::int32_t colour) override;
    void drawTextLine(const std::string& text, int x, int y) override;
    int lineHeight() override;
    void flip() override;
    bool keyPressed() override;
    int readKey() override;
    void saveScreenshot() override;
    void startPhotos() override;
    void takePhoto() override;
    void endPhotos() override;
    void setMouseVisible(bool visible) override;
    std::string saveReplayDialog() override;
    void endBattle() override;

private:
    std::unique_ptr<BattleCanvas> canvas_;
    std::mutex backgroundMutex_;
    std::shared_ptr<alw::albitmap> background_;
    BattlePictures pictures_;
    BattlePhotoReporter photos_;
};

}  // namespace game

#endif
