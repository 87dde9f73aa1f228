/*
 * Builds the hover pop-up over the map. map_hover_text turns what the screen viewer's sight shows
 * on a cell into the box's text, a hostility flag and the player to picture. hover_box_place keeps
 * the box inside the view, and join_count with layout_unit_pictures prepares the preview of
 * joining the selected units to a pointed army. MapAreaOwner drives it all from enter, hover and
 * leave: it attaches the cell frame sprite, portrait, join count and unit pictures to the hover
 * pop-up under ids it keeps, and rebuilds them only when the hovered cell or the join key changes.
 * Its destructor removes those events while the owned pictures still exist.
 */
#include "play/map_hover.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <allegro.h>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/display_event.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "alw/mouse.h"
#include "alw/sprite.h"
#include "app/application.h"
#include "app/common/end_turn.h"
#include "app/common/screen_sight.h"
#include "app/game_fonts.h"
#include "app/game_states.h"
#include "app/scene.h"
#include "army/army.h"
#include "army/unit.h"
#include "play/map_cursor.h"
#include "play/map_view.h"
#include "sites/site_mixins.h"
#include "sites/static_map_obj.h"
#include "world/map_pos.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/test_data_switch.h"
#include "zul/format.h"

namespace {

// The most units a join may leave in one army: 15 + 5 = 20 fits, 15 + 6 does not.
constexpr int kFullArmy = 20;
// The effect code whose presence picks a unit's dismounted battle picture.
constexpr int kDismountedEffect = 48;
const char* const kCellFrameSheet = "assets/sprites/map_cell_selection.tga";
constexpr int kCellFrameFps = 6;
// Opacity shared by the join count and unit pictures; the avatar is drawn at -1.
constexpr int kJoinOpacity = 235;
constexpr int kAvatarGap = 5;
// Red channel of the hostile box's background, used with zero green and blue.
constexpr int kHostileRed = 180;

// The name without the blank that the neutral player's default name ends with ("Player 0 ").
std::string owner_name(const Player* owner) {
    // A missing owner reads as "Neutral"; every trailing blank is stripped, so a name made only of
    // blanks becomes empty.
    std::string name = owner != nullptr ? owner->getName() : "Neutral";
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

// A null player counts as neutral, so an army or site without a known owner never makes the text
// hostile.
bool is_neutral(const Player* player) { return player == nullptr || player->isNeutral(); }

std::string lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 out of tolower's undefined range.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

MapHoverText map_hover_text(const MapPos& cell) {
    // What the screen's viewer sees there, whoever's turn it is.
    const qvx::Sight sight = qvx::drawn_sight(qvx::SightReader::kHoverBox);
    const Player* viewer = sight.viewer();
    MapHoverText hover;
    Army* army = army_on_cell(&cell);
    StaticMapObj* site = cell.getStaticObject();
    std::string armyLine;
    std::string siteLine;
    // An army the sight hides adds no line and no owner. It is hostile only with a viewer, an
    // owner the viewer is not allied with, and an owner that is not neutral.
    if (army != nullptr && sight.shows(*army)) {
        const Player* owner = PlayerUtil::getPlayerById(army->owner);
        hover.owner = owner;
        armyLine = "Army of " + owner_name(owner) + "\n";
        hover.hostile = viewer != nullptr && !viewer->isAlliedOwnerOf(army) && !is_neutral(owner);
    }
    // The site's owner when the site alone makes the text hostile (the viewer's army in an
    // enemy's castle): the one pictured beside the text.
    const Player* hostileSite = nullptr;
    if (site != nullptr && sight.shows(*site)) {
        const Player* player = PlayerUtil::getPlayerById(site->owner);
        // The army's owner, when there is one, stays the box's owner; the site's owner fills in
        // only for an empty or hidden army.
        if (hover.owner == nullptr)
            hover.owner = player;
        if (viewer != nullptr && player != nullptr && !viewer->isAlliedWith(*player) &&
            !player->isNeutral()) {
            // Set only when the army did not already make the text hostile, so for the viewer's
            // army in an enemy castle the castle's owner is pictured.
            if (!hover.hostile)
                hostileSite = player;
            hover.hostile = true;
        }
        // An unnamed site falls back to its type name; if both are empty the site adds nothing.
        siteLine = site->getName().empty() ? site->getTypeName() : site->getName();
        if (!siteLine.empty()) {
            if (site->isCapturable())
                siteLine += (zul::Format(" (%1% by %2%)") % (site->isEnslaved() ? "enslaved" : "owned") %
                             owner_name(player))
                                .str();
            // Training is told only for friendly, owned sites, and never when the production text
            // is "none" in any case.
            if (!hover.hostile && !is_neutral(player))
                if (auto* production = dynamic_cast<HasProduction*>(site)) {
                    std::string training;
                    production->getProductionText(training, false);
                    if (lower(training) != "none")
                        siteLine += "\n  [Training " + training + "]";
                }
            siteLine += "\n";
            // Safe to index since siteLine is non-empty here; only its first letter is raised.
            siteLine[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(siteLine[0])));
        }
    }
    hover.pictured = hostileSite != nullptr ? hostileSite : hover.owner;
    const Terrain* terrain = cell.getTerrain();
    // Army and site lines each end in a newline, so the terrain line always comes last before the
    // test data.
    hover.text = (zul::Format("%1%%2%Terrain: %3%") % armyLine % siteLine % (terrain ? terrain->getName() : "")).str();
    if (show_test_data) {
        hover.text += (zul::Format("\nPosition: %1%,%2% (tile id: %3%)") % cell.x % cell.y % cell.terrain_code).str();
        if (army != nullptr)
            hover.text += "\nArmy index: " + std::to_string(army->id);
        if (site != nullptr)
            if (const Army* garrison = site->getArmy())
                hover.text += (zul::Format("\nInner Army ID: %1%") % garrison->id).str();
        hover.text += "\nArmy in MapPos: " + (army != nullptr ? std::to_string(army->id) : std::string(" none"));
        hover.text += "\nMapObj in MapPos: " + (site != nullptr ? std::to_string(site->id) : std::string(" none"));
    }
    return hover;
}

zul::Point hover_box_place(const zul::Point& pointer, const zul::Point& corner, const zul::Point& size,
                           const zul::Rect& view) {
    zul::Point at = corner;
    // A box passing the view's right edge flips to the pointer's left, but not past view.x1.
    // Example: corner.x 700, size.x 200, x2 800 gives 900 > 800, so at.x becomes pointer.x - 201.
    if (at.x + size.x > view.x2)
        at.x = std::max(view.x1, pointer.x - size.x - 1);
    if (at.y + size.y > view.y2)
        at.y = std::max(view.y1, pointer.y - size.y - 1);
    return at;
}

JoinCount join_count(const Army& pointed, const Army& selected) {
    JoinCount count;
    const int n = pointed.getUnitCount();
    const int m = selected.getSelectedUnitCount();
    count.first = std::to_string(n) + " + ";
    count.second = std::to_string(m);
    // Compares the pointed army's whole count with only the selected units of the other.
    count.fits = n + m <= kFullArmy;
    return count;
}

UnitPictureLayout layout_unit_pictures(const std::vector<Unit*>& units, bool dismount) {
    UnitPictureLayout layout;
    std::vector<zul::Point> sizes;
    for (const Unit* unit : units) {
        zul::Point size;
        if (unit != nullptr) {
            const std::shared_ptr<alw::albitmap> picture =
                unit->getBattlePicture(true, dismount && unit->effects.has(kDismountedEffect));
            if (picture && !picture->empty())
                size = zul::Point(picture->getWidth(), picture->getHeight());
        }
        sizes.push_back(size);
    }
    // The first ten pictures form the top row and any others the second, each row bottom-aligned.
    const std::size_t firstRow = std::min<std::size_t>(10, sizes.size());
    int widths[2] = {0, 0};
    int heights[2] = {0, 0};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int row = i < firstRow ? 0 : 1;
        widths[row] += sizes[i].x;
        heights[row] = std::max(heights[row], sizes[i].y);
    }
    int x[2] = {0, 0};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int row = i < firstRow ? 0 : 1;
        // A null or pictureless unit still gets a place, at (0,0), so places stays index-aligned
        // with units; it takes no width.
        if (sizes[i].x == 0 && sizes[i].y == 0) {
            layout.places.emplace_back(0, 0);
            continue;
        }
        // Example: twelve 30x40 pictures give heights 40 and 40. Unit 10 sits at (0,40) and unit
        // 11 at (30,40), in a 300x80 layout.
        const int bottom = row == 0 ? heights[0] : heights[0] + heights[1];
        layout.places.emplace_back(x[row], bottom - sizes[i].y);
        x[row] += sizes[i].x;
    }
    layout.size = zul::Point(std::max(widths[0], widths[1]), heights[0] + heights[1]);
    return layout;
}

namespace {

// A looping one-frame sprite of the picture (not owned) at the point.
alw::SpriteEvent* picture_event(const zul::Point& at, BITMAP* picture, int opacity) {
    auto* sprite = new alw::FrameSprite();
    sprite->setBitmap(picture);
    sprite->setOpacity(opacity);
    return new alw::SpriteEvent(static_cast<float>(at.x), static_cast<float>(at.y), sprite, true);
}

// The picture replaces the pop-up's previous one of that id.
void replace_attached(game::PopUpEvent* popup, unsigned& id, alw::DisplayEvent* event) {
    // Detaching first keeps a single event under the id; a null event just removes the old one.
    popup->detach(id);
    popup->attach(event, id, false);
}

}  // namespace

namespace game {

MapAreaOwner::MapAreaOwner()
    : hovered_(0, 0),
      selection_(kCellFrameSheet),
      selectionId_(zul::Event::eInvalidId),
      avatarId_(zul::Event::eInvalidId),
      countId_(zul::Event::eInvalidId),
      joinId_(zul::Event::eInvalidId) {}

MapAreaOwner::~MapAreaOwner() {
    // Sprites over our pictures may still be on the pop-up; they go before the pictures. A
    // closing application may have let its scene, and the sprites with it, go already.
    if (application == nullptr || application->isFinished())
        return;
    for (unsigned id : {selectionId_, avatarId_, countId_, joinId_})
        remove_display_event(id);
}

// Restarts the pop-up's timer at zero on entering the map area.
void MapAreaOwner::onEnter() { get_hover_popup()->setTimer(0.0, false); }

void MapAreaOwner::onLeave() {
    get_hover_popup()->clear();
    // Set to (-1,-1), off the map, so the next hover counts as a change even on cell (0,0).
    hovered_ = zul::Point(-1, -1);
}

void MapAreaOwner::onHover() {
    const zul::Point at = get_map_cell_under_mouse();
    MapPos* cell = get_loaded_map_pos(at.x, at.y);
    // Nothing of the map is told while it is hidden (the board, a hand-over between humans).
    if (cell == nullptr || !is_map_input_allowed() || play_screen_hidden()) {
        onLeave();
        return;
    }
    PopUpEvent* popup = get_hover_popup();
    // A new cell gets a new frame sprite and a reset join key, forcing makeJoinPictures to
    // rebuild.
    const bool changed = !(at == hovered_);
    if (changed) {
        hovered_ = at;
        std::fill(std::begin(joinKey_), std::end(joinKey_), -1);
        alw::SpriteEvent* frame = nullptr;
        if (!selection_.empty()) {
            auto* sprite = new alw::GridSprite();
            sprite->setGrid(selection_.get(), zul::Point(2, 1));
            sprite->setFps(kCellFrameFps);
            sprite->setAlpha(true);
            // The two-frame sheet at six frames a second is centred in the cell by half the size
            // difference.
            const int d = (kMapCellPixels - sprite->getFrameSize().x) / 2;
            frame = new alw::SpriteEvent(static_cast<float>(map_col_to_screen_x(at.x) + d),
                                         static_cast<float>(map_row_to_screen_y(at.y) + d), sprite, true);
        }
        // A null frame, when the sheet failed to load, still replaces the old one under
        // selectionId_.
        popup->attach(frame, selectionId_, true);
    }
    const MapHoverText hover = map_hover_text(*cell);
    const zul::Point mouse(alw::mouse::get_x(), alw::mouse::get_y());
    // The box's corner sits below and right of the cursor picture, or at the pointer without one.
    const zul::Point corner(mouse.x + (mouse_sprite ? mouse_sprite->w : 0),
                            mouse.y + (mouse_sprite ? mouse_sprite->h : 0));
    // White on a red dark enough for it (7:1; pure red gives 4:1), as on the dark green.
    popup->showText(corner, hover.text, alw::color_white,
                    hover.hostile ? makecol(kHostileRed, 0, 0) : alw::color_dark_green);
    // Kept within the view, off the panels' texts; the pictures follow the box.
    const zul::Rect view = get_map_view_rect();
    const zul::Point point = hover_box_place(mouse, corner, popup->textBox().getSize(), view);
    if (!(point == corner))
        popup->moveText(point);
    // A picture above the box keeps its left edge by the box's, within the view.
    const auto pictureX = [&view, &point](int width) {
        // Example: view x1 0, x2 800, point.x 750 and width 100 give min(760, 700) = 700, so the
        // picture ends at the view's edge.
        return std::max(view.x1, std::min(point.x + 10, view.x2 - width));
    };

    if (changed && hover.owner != nullptr) {
        // A player without a portrait shows none, not the last owner's.
        avatar_.reset();
        if (const std::shared_ptr<alw::albitmap> portrait =
                hover.pictured != nullptr ? hover.pictured->getPortrait() : nullptr)
            if (!portrait->empty()) {
                avatar_.reset(alw::create_bitmap32(portrait->getWidth(), portrait->getHeight()));
                avatar_.clear(alw::color_parchment);
                alw::draw_bitmap(portrait->get(), avatar_.get(), 0, 0, true, -1);
            }
    }
    Army* army = army_on_cell(cell);
    // Pointing at the selected army itself removes the join count and pictures.
    if (army != nullptr && army == selected_army) {
        popup->detach(countId_);
        popup->detach(joinId_);
    }
    // Without an owner nothing further is attached this hover.
    if (hover.owner == nullptr)
        return;
    MapCursorInfo info;
    info.update(at);
    // The join preview is shown only where the selected army may move onto an own army.
    if (info.selected != nullptr && info.army != nullptr && info.isOwnArmy() && info.canMoveTo()) {
        makeJoinPictures(*info.army, *info.selected);
        const int countHeight = count_.getHeight();
        const int joinHeight = join_.getHeight();
        // The count stands 12 pixels above the unit pictures' top, which stand 10 pixels above the
        // box.
        replace_attached(popup, countId_,
                         picture_event(zul::Point(pictureX(count_.getWidth()), point.y - 12 - countHeight - joinHeight),
                                       count_.get(), kJoinOpacity));
        replace_attached(popup, joinId_,
                         join_.empty() ? nullptr
                                       : picture_event(zul::Point(pictureX(join_.getWidth()), point.y - 10 - joinHeight),
                                                       join_.get(), kJoinOpacity));
    }
    // The avatar stands left of the box, kAvatarGap pixels away, its top level with the box's.
    if (!avatar_.empty())
        replace_attached(popup, avatarId_,
                         picture_event(zul::Point(point.x - avatar_.getWidth() - kAvatarGap, point.y), avatar_.get(), -1));
}

void MapAreaOwner::makeJoinPictures(const Army& pointed, const Army& selected) {
    // Ids and counts of both armies: equal to the last key with a count picture made, nothing is
    // redrawn.
    const int key[4] = {pointed.id, pointed.getUnitCount(), selected.id, selected.getSelectedUnitCount()};
    if (std::equal(std::begin(key), std::end(key), std::begin(joinKey_)) && !count_.empty())
        return;
    std::copy(std::begin(key), std::end(key), std::begin(joinKey_));

    const JoinCount count = join_count(pointed, selected);
    alw::Font* font = get_font_quattrocento_info();
    // The selected count is drawn right after the first part's width, in red only when the join
    // overflows.
    const int firstWidth = font->getTextWidth(count.first);
    const zul::Point size = font->getTextSize(count.first + count.second);
    count_.reset(alw::create_bitmap32(std::max(1, size.x), std::max(1, size.y)));
    count_.clear(alw::color_parchment);
    // Green and red made dark enough to read on the parchment.
    const int green = alw::readable_colour(alw::color_green, alw::color_parchment);
    const int red = alw::readable_colour(alw::color_red, alw::color_parchment);
    font->textout(count.first, count_.get(), 0, 0, green, true);
    font->textout(count.second, count_.get(), firstWidth, 0, count.fits ? green : red, true);

    const std::vector<Unit*> units = pointed.getUnits();
    const UnitPictureLayout layout = layout_unit_pictures(units, true);
    // Emptied first, so a pointed army without pictures shows none rather than the last army's.
    join_.reset();
    if (layout.size.x <= 0 || layout.size.y <= 0)
        return;
    join_.reset(alw::create_bitmap32(layout.size.x, layout.size.y));
    join_.clear(alw::color_parchment);
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Picks pictures by the same rule as the layout call with dismount on, so sizes and places
        // match.
        const std::shared_ptr<alw::albitmap> picture =
            units[i]->getBattlePicture(true, units[i]->effects.has(kDismountedEffect));
        if (picture && !picture->empty())
            alw::draw_bitmap(picture->get(), join_.get(), layout.places[i].x, layout.places[i].y, true, -1);
    }
}

}  // namespace game
