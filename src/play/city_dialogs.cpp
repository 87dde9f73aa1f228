/*
 * Builds the castle equipment dialog and the castle manager. In the equipment dialog each of four
 * buttons hands its kind's id to the city to step through that castle's items, then
 * refreshPictures redraws the four frames from the four ids; choice reads them once the modal run
 * ends. The manager lays one card per castle on the grid for its page, adds a production box for
 * all the player's castles, and pages by opening a new manager over itself. Pointing at a card's
 * icon fades the dialog and posts map markers, whose ids it keeps until clearMarks, which its
 * destructor also calls.
 */
#include "play/city_dialogs.h"

#include <allegro.h>

#include <map>
#include <memory>
#include <string>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/resource_manager.h"
#include "alw/widgets.h"
#include "app/common/quorvane_config.h"
#include "app/game_fonts.h"
#include "app/scene.h"
#include "app/screen_utils.h"
#include "app/video.h"
#include "play/dialog_runner.h"
#include "play/map_sprites.h"
#include "play/map_view.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/unit_template.h"
#include "sites/castle_buildings.h"
#include "sites/city.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "zul/format.h"
#include "zul/log.h"

// Relative to the dialog; cityIndexAt subtracts it, after the dialog's position, to find a card.
zul::Point city_grid_origin(10, 10);

namespace {

constexpr int kCaptionStyle = 1;
constexpr int kPictureInset = 7;
// The small picture of a guard on a card, and of the dark side's slaves of men and dwarves.
constexpr std::size_t kGuardPicture = 11;
constexpr int kMenSlave = 67;
constexpr int kDwarfSlave = 68;
// On a card: the pictures of the top row start under the frame's title; the incomes end at
// this x, their 16-pixel pictures just after.
constexpr int kPicturesTop = 10;
constexpr int kIncomeRight = 96;
constexpr int kIconHeight = 16;
// The opacity while a castle icon is pointed at; leaving the icon restores dialog_alpha.
constexpr int kTranslucent = 100;
// Width and height, in pixels, that the mark's picture is resized to on the minimap.
constexpr int kMinimapMarkSize = 16;
const char* const kMarkFile = "assets/images/excl_sign.bmp";

// A fresh copy of the datafile's picture; a missing one is drawn as nothing, told by a Warning.
BITMAP* datafile_picture(const char* dialog, const std::string& datafile, const std::string& name) {
    // Every call gets its own copy, so each widget can own its bitmap; a null result goes to the
    // widget as it is.
    BITMAP* copy = alw::ResourceManager::getInstance()->getBitmapCopy(datafile, name);
    if (copy == nullptr)
        ZUL_LOG_WARNING(dialog) << zul::Format("picture %1% missing from %2%: the dialog is drawn without it") % name %
                                       datafile;
    return copy;
}

// Null for no picture or an empty one, otherwise a fresh full-size copy.
BITMAP* copy_of(const std::shared_ptr<alw::albitmap>& picture) {
    return picture && !picture->empty() ? alw::create_copy(picture->get()) : nullptr;
}

BITMAP* scaled_copy(const std::shared_ptr<alw::albitmap>& picture, int size) {
    // Scaled to a size x size square, for the small pictures on a card.
    return picture && !picture->empty() ? alw::create_scaled_copy(picture->get(), size, size) : nullptr;
}

}  // namespace

// ---- Equipment

CityEquipDialog::CityEquipDialog(City* city)
    : CustomBitmapsDialogBase("CityEquipDialog", -1, -1, alw::DoubleBuffer::getBuffer()), city_(city) {
    alw::Font* font = get_font_sylfaen15();
    addBackground(dialogPicture("dialog320x240"));
    addOkButton(235, 195, "Ok", true);
    struct Kind {
        const char* caption;
        int y;
        void (CityEquipDialog::*handler)();
    };
    // Four step buttons down the left side, 37 pixels apart from y 45.
    const Kind kinds[] = {{"Shield", 45, &CityEquipDialog::onShield},
                          {"Helmet", 82, &CityEquipDialog::onHelmet},
                          {"Armor", 119, &CityEquipDialog::onArmor},
                          {"Boots", 156, &CityEquipDialog::onBoots}};
    for (const Kind& kind : kinds)
        addComponent(new alw::ButtonProc<CityEquipDialog>(font, alw::ButtonBase::ePlain, false, kCaptionStyle,
                                                          zul::Point(25, kind.y), this, kind.handler, kind.caption,
                                                          kind.caption, -1));
    // Paired by index with the pointers below: helmet, mail and boots in a column at x 145, the
    // shield to the right of the mail.
    const zul::Point frames[] = {{145, 35}, {145, 93}, {145, 151}, {205, 93}};
    alw::BitmapProc** pictures[] = {&helmetPicture_, &armourPicture_, &bootsPicture_, &shieldPicture_};
    for (int k = 0; k < 4; ++k) {
        // The empty frame is added before the item's picture, which sits 7 pixels inside it.
        addComponent(new alw::BitmapProc("", datafile_picture("CityEquipDialog", "gui/dialogs", "inventorybox2"),
                                         frames[k]));
        *pictures[k] = new alw::BitmapProc("", nullptr, frames[k] + zul::Point(kPictureInset, kPictureInset));
        addComponent(*pictures[k]);
    }
    QuorvaneInGameDialog::construct();
    // Every id is still 0 here, so this first refresh leaves the four frames empty.
    refreshPictures();
}

CityEquipDialog::~CityEquipDialog() = default;

void CityEquipDialog::refreshPictures() {
    // An id of 0 means nothing chosen and skips the lookup; an unknown id also leaves its frame
    // empty. Each refresh gives the widget a new copy of the picture.
    const ShieldData* shield = shieldId_ != 0 ? shield_record(shieldId_) : nullptr;
    shieldPicture_->setBitmap(shield != nullptr ? copy_of(shield->picture) : nullptr);
    const std::pair<alw::BitmapProc*, int> pieces[] = {
        {helmetPicture_, helmetId_}, {armourPicture_, armourId_}, {bootsPicture_, bootsId_}};
    for (const auto& piece : pieces) {
        const ArmourData* armour = piece.second != 0 ? armour_record(piece.second) : nullptr;
        piece.first->setBitmap(armour != nullptr ? copy_of(armour->picture) : nullptr);
    }
}

void CityEquipDialog::onShield() {
    // The member id is handed to the city, and the redraw then shows the picture for the id it now
    // holds.
    city_->selectNextShieldOf(shieldId_);
    refreshPictures();
}

void CityEquipDialog::onHelmet() {
    city_->selectNextHelmetOf(helmetId_);
    refreshPictures();
}

void CityEquipDialog::onArmor() {
    city_->selectNextArmourOf(armourId_);
    refreshPictures();
}

void CityEquipDialog::onBoots() {
    city_->selectNextBootsOf(bootsId_);
    refreshPictures();
}

qvx::EquipChoice CityEquipDialog::choice() const {
    qvx::EquipChoice chosen;
    chosen.shield = shieldId_;
    chosen.helmet = helmetId_;
    // The dialog's armour id is the choice's mail.
    chosen.mail = armourId_;
    chosen.boots = bootsId_;
    return chosen;
}

qvx::EquipChoice run_city_equip_dialog(City& city) {
    auto* dialog = new CityEquipDialog(&city);
    // The record keeps the dialog alive until its choice is read.
    const DialogResult result = launch_dialog(dialog);
    // Without a holder the dialog may be gone, so a default EquipChoice is returned instead of
    // reading it.
    return result.holder ? dialog->choice() : qvx::EquipChoice();
}

// ---- Castle cards

CityManagementDialog::CityManagementDialog(int page)
    : QuorvaneInGameDialog("City Management Dialog", SCREEN_W > 640 ? (SCREEN_W - 640) / 2 : 0,
                           SCREEN_H > 480 ? (SCREEN_H - 480) / 2 : 0, alw::DoubleBuffer::getBuffer()),
      cities_(PlayerUtil::getPlayerCities(current_player)),
      page_(page),
      grid_(3, 4, 160, 100) {
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::BitmapProc("Background",
                                     datafile_picture("CityManagementDialog", "gui/dialogs", "dialog640x480"),
                                     zul::Point(0, 0)));
    auto* previous = new alw::ButtonProc<CityManagementDialog>(font, alw::ButtonBase::eExit, false, kCaptionStyle,
                                                               zul::Point(540, 50), this,
                                                               &CityManagementDialog::onPreviousPage, "Prev", "Prev", -1);
    // "Prev" works only past the first page.
    previous->setEnabled(page_ > 0);
    addComponent(previous);
    auto* next = new alw::ButtonProc<CityManagementDialog>(font, alw::ButtonBase::eExit, false, kCaptionStyle,
                                                           zul::Point(540, 90), this, &CityManagementDialog::onNextPage,
                                                           "Next", "Next", -1);
    // "Next" works while castles remain beyond this page: with 13 castles page 0 allows it (12 <
    // 13), page 1 does not (24 < 13 fails).
    next->setEnabled((page_ + 1) * kCardsPerPage < static_cast<int>(cities_.size()));
    addComponent(next);
    addComponent(new alw::ButtonProc<CityManagementDialog>(font, alw::ButtonBase::eExit, false, kCaptionStyle,
                                                           zul::Point(540, 430), this, nullptr, "Close", "Close", -1));
    buildPage();
    QuorvaneInGameDialog::construct();
}

// Without this the pulsing marks would stay on the map and minimap after the dialog is gone.
CityManagementDialog::~CityManagementDialog() { clearMarks(); }

void CityManagementDialog::buildPage() {
    std::vector<zul::Rect> cells;
    grid_.getCellRects(city_grid_origin, cells);
    std::size_t cell = 0;
    // Castles from page_ * 12 fill the cells in order, stopping at the end of either list; each
    // card is its cell inset by 5 pixels on every side.
    for (int i = page_ * kCardsPerPage; i < static_cast<int>(cities_.size()) && cell < cells.size(); ++i, ++cell) {
        const zul::Rect& r = cells[cell];
        addCityCard(cities_[i], zul::Rect(r.x1 + 5, r.y1 + 5, r.x2 - 5, r.y2 - 5));
    }
    addProductionSummary();
}

void CityManagementDialog::addCityCard(City* city, const zul::Rect& card) {
    alw::Font* font = get_font_sylfaen15();
    const zul::Point at(card.x1, card.y1);
    const auto label = [&](const std::string& text, int colour, const zul::Point& offset) {
        addComponent(new alw::Label(font, text, colour, at + offset));
    };
    const auto picture = [&](const char* name, BITMAP* bitmap, const zul::Point& offset, bool alpha) {
        auto* p = new alw::BitmapProc(name, bitmap, at + offset);
        p->setAlpha(alpha);
        addComponent(p);
        return p;
    };
    addComponent(new alw::StaticBoxProc(font, card, city->getName(), 0, 0, nullptr));
    // The pictures of the card's top row stand under the name, which the frame's top edge
    // carries.
    if (city->getArmy() != nullptr && kGuardPicture < unit_pictures.size())
        picture("Garrison", scaled_copy(unit_pictures[kGuardPicture], 30), zul::Point(40, kPicturesTop), false);
    // The icon's own position is how the click and hover handlers find its castle, through
    // cityIndexAt.
    picture("CityIcon", datafile_picture("CityManagementDialog", "gfx", "CITIES"), zul::Point(5, kPicturesTop), true)
        ->setClickHandler(&CityManagementDialog::onCityIconClick)
        ->setMouseHandler(&CityManagementDialog::onCityIconHover);

    const Player* owner = PlayerUtil::getPlayerById(city->owner);
    // A dark player's card ends early: a dark castle shows only its label, another castle its
    // slaves (dwarves for race 1, men otherwise) and their count, with no production, incomes or
    // buildings.
    if (owner != nullptr && owner->isDark()) {
        if (city->isDarkCastle()) {
            label("Dark Castle!", alw::color_green, zul::Point(60, 20));
            return;
        }
        label("Enslaved!", alw::color_red, zul::Point(60, 20));
        const UnitTemplate slave = get_unit_template(city->race == 1 ? kDwarfSlave : kMenSlave);
        picture("Slave", copy_of(slave.getBattlePicture(true, false)), zul::Point(105, 30), true);
        label(std::to_string(city->population) + " x", alw::color_black, zul::Point(80, 45));
        return;
    }

    // No amount gives the "No production!" label. Carts and catapults show their army picture with
    // no count; any other unit type shows its battle picture and "N x".
    const int amount = city->getProductionAmount();
    BITMAP* unit = nullptr;
    if (amount != 0) {
        if (city->cart == eSupplyCart)
            unit = datafile_picture("CityManagementDialog", "armies_v1", "cart_army_1");
        else if (city->cart == eCatapult)
            unit = datafile_picture("CityManagementDialog", "armies_v1", "catapult_army_1[0]");
        else {
            unit = copy_of(get_unit_template(city->getProductionUnitType()).getBattlePicture(true, false));
            label(std::to_string(amount) + " x", alw::color_black, zul::Point(80, 20));
        }
    } else {
        label("No production!", alw::color_red, zul::Point(60, 20));
    }
    // Each income ends just before its picture, on the picture's row.
    const auto income = [&](int value, const char* name, const char* object, int y) {
        const std::string text = "+" + std::to_string(value);
        label(text, alw::color_black, zul::Point(kIncomeRight - font->getTextWidth(text), y));
        picture(name, datafile_picture("CityManagementDialog", "gfx", object),
                zul::Point(kIncomeRight + 2, y + (font->getHeight() - kIconHeight) / 2), true);
    };
    const int gold = city->getMoneyIncome();
    // Only positive incomes get a row: gold at 45, food at 62.
    if (gold > 0)
        income(gold, "Coin", "COIN", 45);
    const int food = city->getFoodIncome();
    if (food > 0)
        income(food, "Food", "FOOD", 62);
    if (unit != nullptr)
        picture("Unit", unit, zul::Point(105, kPicturesTop), true);
    // The building's own tile, small.
    const auto building = [&](const StaticMapObj* site, const char* name, const zul::Point& offset) {
        // A building's tile is skipped when the castle has no such site, the site has no map cell,
        // or the cell's overlay code is outside tile_pictures.
        const MapPos* cell = site != nullptr ? get_map_pos(site->x, site->y) : nullptr;
        if (cell == nullptr || cell->overlay_code < 0 || cell->overlay_code >= static_cast<int>(tile_pictures.size()))
            return;
        picture(name, scaled_copy(tile_pictures[static_cast<std::size_t>(cell->overlay_code)], 20), offset, false);
    };
    building(city->getStables(), "Stables", zul::Point(5, 45));
    building(city->getTrainingGround(), "Training", zul::Point(25, 45));
}

void CityManagementDialog::addProductionSummary() {
    // No summary for a dark player or when there is no current player.
    if (current_player == nullptr || current_player->isDark())
        return;
    // Totals cover all the player's castles, not just this page's, keyed by cart name or unit type
    // name, so castles making the same thing add up (3 and 3 show "... - 6"), and std::map lists
    // the keys in name order.
    std::map<std::string, int> totals;
    for (const City* city : cities_) {
        const int amount = city->getProductionAmount();
        if (amount < 1)
            continue;
        const std::string key =
            city->cart != eNoCart ? city->getCartName() : get_unit_template(city->getProductionUnitType()).typeName;
        totals[key] += amount;
    }
    alw::Font* font = get_font_sylfaen15();
    addComponent(new alw::StaticBoxProc(font, zul::Rect(510, 140, 630, 410), "Production", alw::color_black,
                                        alw::color_green, nullptr));
    int y = 160;
    for (const auto& total : totals) {
        auto* line = new alw::Label(font, total.first + " - " + std::to_string(total.second), alw::color_black,
                                    zul::Point(520, y));
        // Each line is held to the box's inner width, 630 - 520 - 4 = 106 pixels, 20 pixels apart
        // from y 160.
        line->setMaxWidth(630 - 520 - 4);
        addComponent(line);
        y += 20;
    }
}

// The new dialog, built for page_, runs over this one.
void CityManagementDialog::openPage() { launch_question_dialog(new CityManagementDialog(page_)); }

void CityManagementDialog::onNextPage() {
    // page_ changes first because openPage builds the new dialog from it.
    ++page_;
    openPage();
}

void CityManagementDialog::onPreviousPage() {
    --page_;
    openPage();
}

int CityManagementDialog::cityIndexAt(int x, int y) const {
    // The point is made relative to the grid; then whole cells are counted. Example: a point 170
    // across and 105 down on page 1 falls in column 1, row 1, index 1 * columns + 1 + 12.
    const int gx = x - getX() - city_grid_origin.x;
    const int gy = y - getY() - city_grid_origin.y;
    if (gx < 0 || gy < 0)
        return -1;
    const int column = gx / grid_.cellWidth;
    const int row = gy / grid_.cellHeight;
    if (column >= grid_.columns || row >= grid_.rows)
        return -1;
    return row * grid_.columns + column + page_ * kCardsPerPage;
}

void CityManagementDialog::onCityIcon(const alw::BitmapProc* icon, bool mark) {
    const int index = cityIndexAt(icon->x, icon->y);
    // An icon whose index reaches past the castles is ignored.
    if (index < 0 || index >= static_cast<int>(cities_.size()))
        return;
    const City* city = cities_[static_cast<std::size_t>(index)];
    center_camera_on(city);
    if (mark)
        markCity(city->x, city->y);
}

// Whatever the dialog is, the click returns D_CLOSE and closes it.
int CityManagementDialog::onCityIconClick(alw::AllegroDialogBase* dialog, alw::BitmapProc* icon) {
    if (auto* self = dynamic_cast<CityManagementDialog*>(dialog))
        self->onCityIcon(icon, false);
    // The manager closes over the castle (every page with it): left open, faded while the
    // pointer stayed on the icon, it kept the keys from the map.
    return D_CLOSE;
}

// Entering the icon fades every component and centres and marks the castle; leaving clears the
// marks and brings back dialog_alpha.
int CityManagementDialog::onCityIconHover(alw::AllegroDialogBase* dialog, alw::BitmapProc* icon, bool inside) {
    auto* self = dynamic_cast<CityManagementDialog*>(dialog);
    if (self == nullptr)
        return D_O_K;
    if (inside) {
        self->setComponentsOpacity(kTranslucent, true);
        self->onCityIcon(icon, true);
    } else {
        self->clearMarks();
        self->setComponentsOpacity(dialog_alpha, true);
    }
    return D_O_K;
}

void CityManagementDialog::markCity(int x, int y) {
    // The castle's middle cell, one cell right of and below its x and y.
    const zul::Point middle(x + 1, y + 1);
    auto* marker = new game::MarkerEvent(middle.x, middle.y, true, 0);
    alw::albitmap sign;
    sign.load(kMarkFile);
    // A sign that cannot be read gives a map marker with no minimap mark and a Warning.
    if (sign.empty()) {
        ZUL_LOG_WARNING("CityManagementDialog::markCity") << "cannot read the picture " << kMarkFile;
    } else {
        sign.resize(kMinimapMarkSize, kMinimapMarkSize);
        auto* pulse = new game::PulsingBitmapSprite(sign, 20, 0, 0);
        marker->setMinimapMark(new game::MinimapSpriteEvent(0.0f, 0.0f, pulse, true), middle.x, middle.y,
                               kMinimapMarkSize, kMinimapMarkSize);
    }
    // Each posted marker's id is kept so clearMarks can remove it.
    markers_.push_back(post_map_sprite_event(marker));
}

// Removes every mark posted since the last clear.
void CityManagementDialog::clearMarks() { delete_display_events(markers_); }

// Always starts at the first page.
void launch_city_management_dialog() { launch_question_dialog(new CityManagementDialog(0)); }
