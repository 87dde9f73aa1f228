/*
 * Draws a watched battle with Allegro. drawBackground paints the ground, a defending army's
 * machine and the castle walls into the battle's field picture. composeField copies that picture
 * onto battle_view_buffer and lays the units over it. showField puts the canvas, the side panels
 * and the help lines on the cleared back buffer and flips it. The layout functions draw only
 * through a BattleCanvas, which AllegroBattleCanvas turns into calls on the battle canvas or the
 * back buffer. An atomic flag, set in drawBackground and cleared in endBattle or the destructor,
 * keeps the render thread off the screen, and once shutdown_requested answers true the drawing,
 * waiting and key methods return at once.
 */
#include "app/battle_view.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "alw/bitmap.h"
#include "alw/double_buffer.h"
#include "alw/draw_bitmap.h"
#include "alw/drawn_text.h"
#include "alw/font.h"
#include "app/application.h"
#include "app/common/army_move.h"
#include "app/common/quorvane_options.h"
#include "app/game_fonts.h"
#include "app/screenshot.h"
#include "app/startup.h"
#include "app/video.h"
#include "play/file_dialogs.h"
#include "army/army.h"
#include "army/battle/battle.h"
#include "army/unit.h"
#include "rules/unit_template.h"
#include "world/object_pools.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

namespace game {

namespace {

// The size of the field picture in pixels; composeField copies exactly this area onto the battle
// canvas.
constexpr int kFieldWidth = 400;
constexpr int kFieldHeight = 280;
// Top-left corner of the battle canvas on the back buffer, used by showField's blit.
constexpr int kFieldX = 120;
constexpr int kFieldY = 100;
// The side of the square each unit stands in on the field. compose_battle_units centres or
// bottom-aligns pictures in it, and fieldBox outlines it.
constexpr int kBox = 40;

// Written by the battle's drawBackground and endBattle and read through battle_holds_screen, so it
// is atomic rather than a plain bool.
std::atomic<bool> g_battle_on_screen{false};

// Splits a 0x00RRGGBB value into its three bytes for makecol, which maps them to the current
// colour depth; kBattleGrey 0x646464 gives makecol(100, 100, 100).
int allegro_colour(std::int32_t colour) {
    return makecol((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// The canvas of the real door: the battle canvas and the back buffer.
class AllegroBattleCanvas : public BattleCanvas {
public:
    // Does nothing without a battle canvas or with a null or empty picture, so a unit whose
    // picture failed to load never reaches draw_bitmap.
    void fieldPicture(const std::shared_ptr<alw::albitmap>& picture, int x, int y) override {
        if (battle_view_buffer && picture && !picture->empty())
            alw::draw_bitmap(picture->get(), battle_view_buffer->get(), x, y, true, -1);
    }
    // The outline runs from (x, y) to (x + 39, y + 39), so it covers exactly kBox pixels each way,
    // the same square a picture would fill.
    void fieldBox(int x, int y) override {
        if (battle_view_buffer)
            rect(battle_view_buffer->get(), x, y, x + kBox - 1, y + kBox - 1, allegro_colour(kBattleWhite));
    }
    // Unlike fieldPicture, this targets the back buffer through draw_to_buffer, so it lands in
    // screen coordinates, not field coordinates.
    void screenPicture(const std::shared_ptr<alw::albitmap>& picture, int x, int y) override {
        if (picture && !picture->empty())
            alw::draw_to_buffer(x, y, picture->get());
    }
    void screenText(const std::string& text, int x, int y, std::int32_t colour, bool large) override {
        // Large text takes get_font_sylfaen17, other text get_font_sylfaen15; with no font or no
        // back buffer the line is silently skipped.
        const alw::Font* font = large ? get_font_sylfaen17() : get_font_sylfaen15();
        if (font && alw::DoubleBuffer::getBuffer())
            font->textout(text, alw::DoubleBuffer::getBuffer(), x, y, allegro_colour(colour), true);
    }
    // Falls back to 15 pixels when the font is not loaded, so the panels and help lines still
    // advance line by line.
    int lineHeight() override {
        const alw::Font* font = get_font_sylfaen15();
        return font ? font->getHeight() : 15;
    }
};

// One unit to draw and its side; defender is passed as the front flag to BattlePictures::get, so
// defenders show their front picture and attackers their rear one.
struct DrawRecord {
    const battle::BattleUnit* unit;
    bool defender;
};

// Totals for one side's panel. last keeps the final unit summed, and its owner names the panel's
// player and colour.
struct PanelSums {
    long hitPoints = 0;
    long energy = 0;
    long arrows = 0;
    long armour = 0;
    std::size_t count = 0;
    const Unit* last = nullptr;
};

// Sums every unit of the given lists in order. Energy counts only units that are not tireless,
// while hit points, arrows and armour count all. Two units of 10 and 15 hit points give hitPoints
// 25 and count 2.
PanelSums sum_side(std::initializer_list<const std::vector<Unit*>*> lists) {
    PanelSums sums;
    for (const std::vector<Unit*>* list : lists) {
        for (const Unit* unit : *list) {
            sums.hitPoints += unit->hitPoints;
            if (!unit->isTireless())
                sums.energy += unit->energy;
            sums.arrows += unit->arrows;
            sums.armour += unit->getArmourTotal();
            ++sums.count;
            sums.last = unit;
        }
    }
    return sums;
}

void draw_panel(BattleCanvas& canvas, const PanelSums& sums, int pictureX, int x, const char* armourLine,
                const char* arrowLine) {
    // An empty side draws no panel at all, which also keeps sums.last, still null then, from being
    // read.
    if (sums.count == 0)
        return;
    const Player* player = PlayerUtil::getPlayerById(sums.last->owner);
    // A missing player or a colour of 0 falls back to grey, so the panel text stays visible on the
    // back buffer that showField clears to 0.
    std::int32_t colour = player ? player->getColour() : 0;
    if (colour == 0)
        colour = kBattleGrey;
    if (player && player->getBanner())
        canvas.screenPicture(player->getBanner(), pictureX, 100);
    const int line = canvas.lineHeight();
    // The text starts at y 230, below the banner at y 100. The gap after the underline is a third
    // of a line larger; with a 15-pixel font it is 15 + 5 = 20.
    int y = 230;
    canvas.screenText((zul::Format("Player %1%") % (player ? player->getId() : sums.last->owner)).str(), x, y,
                      colour, false);
    y += line;
    canvas.screenText("______", x, y, colour, false);
    y += line + line / 3;
    // The plural s appears only for more than one unit, giving "1  unit" but "3  units".
    canvas.screenText((zul::Format("%1%  unit%2%") % sums.count % (sums.count > 1 ? "s" : "")).str(), x, y, colour,
                      false);
    y += line;
    canvas.screenText((zul::Format("hp  %1%") % sums.hitPoints).str(), x, y, colour, false);
    y += line;
    canvas.screenText((zul::Format("ep  %1%") % sums.energy).str(), x, y, colour, false);
    y += line;
    canvas.screenText((zul::Format(armourLine) % sums.armour).str(), x, y, colour, false);
    y += line;
    canvas.screenText((zul::Format(arrowLine) % sums.arrows).str(), x, y, colour, false);
}

// True only when the application and its options exist and the resolution option is 1024x768.
// showField uses it to lower the help lines.
bool large_resolution() {
    return application && application->getOptions() &&
           application->getOptions()->resolution == VideoOptions::eRes1024x768;
}

// Negative or out-of-range indices return a reference to a static null pointer. This lets the
// function return by reference without pointing at a temporary, and draw_tile then draws nothing.
const std::shared_ptr<alw::albitmap>& siege_tile(std::int32_t index) {
    static const std::shared_ptr<alw::albitmap> none;
    if (index < 0 || static_cast<std::size_t>(index) >= siege_pictures.size())
        return none;
    return siege_pictures[static_cast<std::size_t>(index)];
}

// The field's tiles and walls are its ground, under the fighters.
void draw_tile(BITMAP* target, const std::shared_ptr<alw::albitmap>& tile, int x, int y) {
    // Null or empty tiles are skipped, so a missing siege or terrain picture leaves that spot of
    // the field unpainted.
    if (tile && !tile->empty())
        alw::draw_ground(tile->get(), target, x, y);
}

}  // namespace

// --- The layout ------------------------------------------------------------------------------

const std::shared_ptr<alw::albitmap>& BattlePictures::get(const UnitTemplate* unitTemplate, bool front,
                                                          bool dismounted) {
    // The cache key is the template pointer with both flags, so each template holds at most four
    // cached pictures; a null template caches a null picture.
    const auto key = std::make_tuple(unitTemplate, front, dismounted);
    auto found = pictures_.find(key);
    if (found == pictures_.end()) {
        std::shared_ptr<alw::albitmap> picture =
            unitTemplate ? unitTemplate->getBattlePicture(front, dismounted) : nullptr;
        // The error is logged only the first time a template misses since the last clear, because
        // set::insert reports whether it was new. The failed picture is still cached, so its
        // lookup is not repeated each redraw.
        if (qvx::pictures().pictureSize(picture).width <= 0 && missing_.insert(unitTemplate).second)
            ZUL_LOG_ERROR("battle::Battle::outputb")
                << zul::Format("battlepic not found for unit=%1%)") %
                       (unitTemplate ? unitTemplate->typeName : std::string());
        found = pictures_.emplace(key, std::move(picture)).first;
    }
    // Returns a reference into the map. It stays valid until clear, since std::map does not move
    // its elements when others are inserted.
    return found->second;
}

// drawBackground and endBattle call this, so each shown fight looks its pictures up anew and logs
// its missing ones again.
void BattlePictures::clear() {
    pictures_.clear();
    missing_.clear();
}

// Gathers defenders, second defenders and then attackers, then stable-sorts them by y and then x.
// Lower units paint over higher ones, and units on the same spot keep that side order.
void compose_battle_units(const battle::Battle& battle, BattleCanvas& canvas, BattlePictures& pictures) {
    std::vector<DrawRecord> records;
    // battle.fighters only sizes the reservation; the records come from the three side lists.
    records.reserve(battle.fighters.size());
    for (const battle::BattleUnit* unit : battle.defenderFighters)
        records.push_back({unit, true});
    for (const battle::BattleUnit* unit : battle.defender2Fighters)
        records.push_back({unit, true});
    for (const battle::BattleUnit* unit : battle.attackerFighters)
        records.push_back({unit, false});
    std::stable_sort(records.begin(), records.end(), [](const DrawRecord& a, const DrawRecord& b) {
        return a.unit->y != b.unit->y ? a.unit->y < b.unit->y : a.unit->x < b.unit->x;
    });
    for (const DrawRecord& record : records) {
        const Unit& unit = *record.unit->unit;
        const std::shared_ptr<alw::albitmap>& picture =
            pictures.get(unit.getTemplate(), record.defender, unit.isDismounted());
        const qvx::PictureSize size = qvx::pictures().pictureSize(picture);
        // A picture without a positive width and height gets the outlined box at the unit's place
        // instead.
        if (size.width <= 0 || size.height <= 0) {
            canvas.fieldBox(record.unit->x, record.unit->y);
            continue;
        }
        // Narrower pictures are centred across the box, and wider ones start at the unit's x.
        // Shorter pictures are centred down the box, and taller ones are raised until their bottom
        // meets the box's bottom; a 60-pixel-high picture for a unit at y 100 is drawn from y 100
        // + 40 - 60 = 80.
        const int x = record.unit->x + (size.width < kBox ? (kBox - size.width) / 2 : 0);
        const int y = record.unit->y + (size.height < kBox ? (kBox - size.height) / 2 : kBox - size.height);
        canvas.fieldPicture(picture, x, y);
    }
}

void draw_battle_panels(const battle::Battle& battle, BattleCanvas& canvas) {
    // The attacker's banner is at x 570 with text at x 550. The defenders' panel sums both
    // defending armies, with its banner at x 60 and text at x 40. The armour and arrow formats
    // differ only in spacing.
    draw_panel(canvas, sum_side({&battle.attackerUnits}), 570, 550, "arm %1%", "arr %1%");
    draw_panel(canvas, sum_side({&battle.defenderUnits, &battle.defender2Units}), 60, 40, "arm  %1%",
               "arr  %1%");
    // The round counter goes at (300, 50) in the large font, in white.
    canvas.screenText((zul::Format("%1% turn") % battle.roundCounter).str(), 300, 50, kBattleWhite, true);
}

void draw_battle_help(const battle::Battle& battle, BattleCanvas& canvas, bool lowered) {
    const int line = canvas.lineHeight();
    // Four lines one lineHeight apart, starting at y 525, or at y 585 when lowered for the large
    // resolution.
    int y = lowered ? 585 : 525;
    for (const std::string& text :
         {std::string("Detailed mode is ") + (battle.settings.detailed ? "ON" : "OFF"),
          std::string("Press 'm' to switch detailed mode on/off."),
          std::string("While in detailed mode press any key to show next message or Enter to skip less "
                      "important messages."),
          std::string("While in normal mode press Esc to speed up the battle.")}) {
        canvas.screenText(text, 20, y, kBattleGrey, false);
        y += line;
    }
}

bool battle_holds_screen() { return g_battle_on_screen; }

// --- The door --------------------------------------------------------------------------------

ShellBattleScreenService::ShellBattleScreenService() : canvas_(std::make_unique<AllegroBattleCanvas>()) {}

// Clears the flag on destruction so the render thread is never left stopped by a service that is
// gone.
ShellBattleScreenService::~ShellBattleScreenService() { g_battle_on_screen = false; }

std::shared_ptr<alw::albitmap> ShellBattleScreenService::createFieldPicture() {
    // One background for every battle: a shown fight paints it whole, unseen ones never touch it.
    // Battles may be made on other threads than the screen's (the computer players').
    std::lock_guard<std::mutex> guard(backgroundMutex_);
    // The lock covers only the check and the creation; every caller then gets the same shared
    // bitmap.
    if (!background_)
        background_ = std::make_shared<alw::albitmap>(kFieldWidth, kFieldHeight);
    return background_;
}

void ShellBattleScreenService::drawBackground(const battle::Battle& battle) {
    // The picture cache is emptied even when shutdown stops everything else, so the fight starts
    // with fresh lookups.
    pictures_.clear();
    if (shutdown_requested())
        return;
    // The render thread's frame in progress ends first; then it draws none until the fight
    // gives the screen back.
    g_battle_on_screen = true;
    {
        // Tries the scene mutex up to 50 times, 2 ms apart (about 100 ms), only to wait out a
        // frame in progress. The lock is released when the block ends, and if it was never taken
        // drawing goes on anyway.
        std::unique_lock<std::recursive_mutex> frame(get_scene_mutex(), std::defer_lock);
        for (int i = 0; i < 50 && !frame.try_lock(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (BITMAP* buffer = alw::DoubleBuffer::getBuffer())
        clear_to_color(buffer, 0);
    // Without a field picture, only the cleared back buffer remains, and no ground, machine or
    // walls are drawn.
    if (!battle.fieldPicture || battle.fieldPicture->empty())
        return;
    BITMAP* field = battle.fieldPicture->get();
    // Painted whole anew: nothing of the battle before stays on it.
    alw::tell_renewed_picture(field);
    const battle::StaticDefenses& defenses = battle.defenses;
    // The ground is the water terrain tile for a fight on water, otherwise siege tile 0.
    std::shared_ptr<alw::albitmap> ground =
        defenses.onWater ? qvx::pictures().getResourcePicture("terrain_v1", "water-009") : siege_tile(0);
    // Tiles every 40 pixels, x from 0 to 440 and y from 0 to 240, which gives 12 columns and 7
    // rows; the rows end exactly at the 280-pixel height.
    for (int x = 0; x <= 440; x += 40)
        for (int y = 0; y <= 240; y += 40)
            draw_tile(field, ground, x, y);

    // A machine is drawn only for a defending army in use of the cart, second cart or siege engine
    // kind; any other kind leaves machine at -1 and draws nothing.
    if (const Army* army = get_army(battle.defenderArmyId); army != nullptr && army->isInUse()) {
        int machine = -1;
        if (army->kind == Army::kCart)
            machine = 6;
        else if (army->kind == Army::kSecondCart)
            machine = 152;
        else if (army->kind == Army::kSiegeEngine)
            machine = 7;
        // The index is checked against unit_pictures, so a short picture list skips the machine
        // rather than reading past the end.
        if (machine >= 0 && static_cast<std::size_t>(machine) < unit_pictures.size())
            draw_tile(field, unit_pictures[static_cast<std::size_t>(machine)], 140, 10);
    }

    // Walls are drawn only for a non-zero wall level. Entries 0 to 5 of wallTiles choose the tiles
    // through siege_tile, so an invalid entry simply draws nothing.
    if (defenses.wallLevel != 0) {
        const auto wall = [&](int i) -> const std::shared_ptr<alw::albitmap>& {
            return siege_tile(defenses.wallTiles[static_cast<std::size_t>(i)]);
        };
        // Columns x 80 to 280 get tile 1 on row 100 and tile 0 on rows 0, 20 and 60. Tiles 2 and 4
        // then close the left side at x 40, and tiles 3 and 5 close the right side at x 320.
        for (int x = 80; x <= 280; x += 40) {
            draw_tile(field, wall(1), x, 100);
            for (int y : {0, 20, 60})
                draw_tile(field, wall(0), x, y);
        }
        draw_tile(field, wall(2), 40, 100);
        draw_tile(field, wall(3), 320, 100);
        for (int y : {60, 20, 0}) {
            draw_tile(field, wall(4), 40, y);
            draw_tile(field, wall(5), 320, y);
        }
    }
}

void ShellBattleScreenService::composeField(const battle::Battle& battle) {
    // Needs the field picture painted by drawBackground. Each redraw copies its full 400 x 280
    // area to the canvas's top-left, erasing the units of the previous redraw before
    // compose_battle_units draws the current ones.
    if (shutdown_requested() || !battle_view_buffer)
        return;
    if (battle.fieldPicture && !battle.fieldPicture->empty())
        alw::copy_part(battle.fieldPicture->get(), battle_view_buffer->get(),
                       zul::Rect(0, 0, kFieldWidth, kFieldHeight), 0, 0);
    compose_battle_units(battle, *canvas_, pictures_);
}

void ShellBattleScreenService::showField(const battle::Battle& battle) {
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    if (shutdown_requested() || !buffer)
        return;
    // Clearing the back buffer each frame keeps text from earlier rounds or messages from showing
    // through under the new panels.
    clear_to_color(buffer, 0);
    if (battle_view_buffer)
        alw::blit_to_buffer(kFieldX, kFieldY, battle_view_buffer->get());
    draw_battle_panels(battle, *canvas_);
    draw_battle_help(battle, *canvas_, large_resolution());
    alw::DoubleBuffer::flip();
}

void ShellBattleScreenService::sleep(int milliseconds) {
    if (milliseconds <= 0)
        return;
    // Waits on the steady clock in slices of at most 20 ms, so a shutdown request cuts the wait
    // short; a zero or negative duration returns at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto now = std::chrono::steady_clock::now(); now < end && !shutdown_requested();
         now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now,
                                                                                  std::chrono::milliseconds(20)));
}

void ShellBattleScreenService::drawCircle(int x, int y, int radius, std::int32_t colour) {
    BITMAP* buffer = alw::DoubleBuffer::getBuffer();
    // Draws straight onto the back buffer; it shows only at the next flip or showField.
    if (!shutdown_requested() && buffer)
        circle(buffer, x, y, radius, allegro_colour(colour));
}

void ShellBattleScreenService::drawTextLine(const std::string& text, int x, int y) {
    if (!shutdown_requested())
        canvas_->screenText(text, x, y, kBattleWhite, false);
}

int ShellBattleScreenService::lineHeight() { return canvas_->lineHeight(); }

void ShellBattleScreenService::flip() {
    if (!shutdown_requested() && alw::DoubleBuffer::getBuffer())
        alw::DoubleBuffer::flip();
}

// Answers true while shutting down so that loops waiting for a key move on.
bool ShellBattleScreenService::keyPressed() { return shutdown_requested() || keypressed(); }

int ShellBattleScreenService::readKey() {
    // Waits in short steps, so that a request to end the program is seen while a key is awaited.
    for (;;) {
        // Returns Esc packed as Allegro's readkey packs it: the scancode in the high byte and
        // ASCII 27 in the low byte.
        if (shutdown_requested())
            return (KEY_ESC << 8) | 27;
        if (keypressed())
            return ::readkey();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ShellBattleScreenService::saveScreenshot() { save_screenshot(shift_held); }

void ShellBattleScreenService::startPhotos() {
    // Photos are taken from the battle canvas; without one the session is started with null.
    photos_.startNewSession(battle_view_buffer ? battle_view_buffer->get() : nullptr);
}

void ShellBattleScreenService::takePhoto() { photos_.takePhoto(); }

void ShellBattleScreenService::endPhotos() { photos_.endSession(); }

void ShellBattleScreenService::setMouseVisible(bool visible) { alw::DoubleBuffer::setMouseVisible(visible); }

std::string ShellBattleScreenService::saveReplayDialog() { return launch_save_replay_dialog(); }

void ShellBattleScreenService::endBattle() {
    // No key of the fight answers the next dialog.
    clear_keybuf();
    // Shows the mouse again, drops the cached pictures, and hands the screen back to the render
    // thread by clearing the flag.
    alw::DoubleBuffer::setMouseVisible(true);
    pictures_.clear();
    g_battle_on_screen = false;
}

}  // namespace game
