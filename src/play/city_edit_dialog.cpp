/*
 * Runs a castle's four-page editing dialog: training (equipment, mount, army type and the batch in
 * production), construction (buildings bought with the owner's gold), actions (garrison and
 * villagers) and treasury (gold tax and food quit-rent levels). The constructor builds every
 * page's components once and files each under its page number, and selectPage then shows only the
 * chosen page's components and refreshes that page from city_. The pressed tab button is the only
 * record of the current page, read back by currentPage. Each handler changes the City first and
 * then calls its page's refresh, and the arrows swap city_ to another castle of the same owner in
 * place.
 */
#include "play/city_edit_dialog.h"

#include <allegro.h>

#include <algorithm>
#include <array>
#include <memory>

#include "alw/bitmap.h"
#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/resource_manager.h"
#include "alw/widgets.h"
#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/game_fonts.h"
#include "app/video.h"
#include "army/army.h"
#include "army/unit_lists.h"
#include "play/dialog_runner.h"
#include "play/info_panel.h"
#include "play/map_view.h"
#include "rules/equipment_data.h"
#include "rules/equipment_tables.h"
#include "rules/unit_template.h"
#include "sites/castle_buildings.h"
#include "sites/city.h"
#include "sites/settlement_events.h"
#include "sites/temple.h"
#include "world/map_pos.h"
#include "world/map_queries.h"
#include "world/player.h"
#include "world/reputation.h"
#include "zul/format.h"
#include "zul/log.h"

namespace {

// Style numbers handed to the button skin for captioned rows, the training switch and the two
// arrows.
constexpr int kCaptionStyle = 1;
constexpr int kSwitchStyle = 6;
constexpr int kPreviousStyle = 4;
constexpr int kNextStyle = 5;
constexpr int kIconSize = 48;
// One opacity shared by the unit picture and the black shade laid at the same spot.
constexpr int kShadeOpacity = 160;
constexpr int kUnitPictureWidth = 175;
constexpr int kUnitPictureHeight = 225;
// Slots for the batch's small figures; a batch larger than this still draws only this many.
constexpr int kUnitIcons = 6;
// The board's width; texts keep this far from what follows them; the castle's index keeps
// this far from the arrows; the figures end this far inside the unit picture's right edge
// (345 + 175); the tax levels' pictures stand on their radio buttons' rows (from 110), a
// pixel above them (16 pixels high beside a mark of 14).
constexpr int kBoardWidth = 560;
constexpr int kTextGap = 6;
constexpr int kIndexGap = 4;
constexpr int kFiguresRight = 345 + kUnitPictureWidth - 4;
constexpr int kLevelTop = 109;
// Tile pictures of the villagers' row: villagers that can hide, and none.
constexpr int kVillagersTile = 79;
constexpr int kNoVillagersTile = 119;
// Vertical distance between construction rows as refreshConstruction lays them out from y 70.
constexpr int kRowStep = 50;
// The row of the batch's small figures under the unit picture: from x 350, 35 pixels apart,
// closer where six would reach past this line, 16 pixels inside the board's right edge (clear
// of its frame, 8 pixels wide).
constexpr int kUnitIconsLeft = 350;
constexpr int kUnitIconStep = 35;
constexpr int kUnitIconsRight = kBoardWidth - 16;

// Tooltip of a build button whose only obstacle is the owner's gold.
const char* const kNoMoney = "You don't have enough money!";

// A fresh copy of the datafile's picture; a missing one is drawn as nothing, told once by a
// Warning.
BITMAP* resource_picture(const std::string& datafile, const std::string& name) {
    // The returned bitmap belongs to the caller: each use here either wraps it in an albitmap,
    // which frees it after drawing, or hands it to a component.
    BITMAP* copy = alw::ResourceManager::getInstance()->getBitmapCopy(datafile, name);
    if (copy == nullptr)
        ZUL_LOG_WARNING("CityEditDialog")
            << zul::Format("picture %1% missing from %2%: the dialog is drawn without it") % name % datafile;
    return copy;
}

// An independent bitmap made from a shared picture, so each component gets its own copy; an absent
// or empty picture gives null, which components draw as nothing.
BITMAP* copy_of(const std::shared_ptr<alw::albitmap>& picture) {
    return picture && !picture->empty() ? alw::create_copy(picture->get()) : nullptr;
}

// The picture of the castle's standard army: men's or dwarves'.
BITMAP* army_icon(const City& city) {
    return resource_picture("armies_v1", city.isMen() ? "human_army_3" : "dwarven_army_3");
}

// The unit's picture at the width of 175 and its height in proportion, cut to 225 from the top.
BITMAP* scaled_unit_picture(BITMAP* source) {
    if (source == nullptr || source->w < 1)
        return nullptr;
    // The height is computed in double so the ratio isn't truncated before the division. A 350 x
    // 500 source gives 500 * 175 / 350 = 250, taller than 225, so it is cut to the top 225 rows; a
    // 100 x 80 source gives 140 and is kept whole. A very wide source (1000 x 2 gives 0.35, so 0)
    // is clamped to one row rather than a zero-height bitmap.
    const int height = static_cast<int>(static_cast<double>(source->h) * kUnitPictureWidth / source->w);
    alw::albitmap scaled(alw::create_bitmap32(kUnitPictureWidth, std::max(1, height)));
    stretch_blit(source, scaled.get(), 0, 0, source->w, source->h, 0, 0, kUnitPictureWidth, std::max(1, height));
    if (height <= kUnitPictureHeight)
        return scaled.release();
    BITMAP* cut = alw::create_bitmap32(kUnitPictureWidth, kUnitPictureHeight);
    blit(scaled.get(), cut, 0, 0, 0, 0, kUnitPictureWidth, kUnitPictureHeight);
    return cut;
}

// Callback of every treasury radio button: forwards the button's group (1 for gold, 2 for food) to
// the dialog and returns Allegro's D_O_K so the dialog keeps running.
int radio_clicked(alw::AllegroDialogBase* dialog, alw::RadioButtonProc* button) {
    if (auto* self = dynamic_cast<CityEditDialog*>(dialog))
        self->onTaxChanged(button->getGroup());
    return D_O_K;
}

}  // namespace

// ---- The dialog and its pages

CityEditDialog::CityEditDialog(City* city)
    : CustomBitmapsDialogBase("CityEditDialog", -1, -1, alw::DoubleBuffer::getBuffer()), city_(city) {
    alw::Font* font = get_font_sylfaen15();
    addBackground(dialogPicture("dialog560x420"));
    addOkButton(470, 380, "Ok", true);

    // The arrows sit at x 410 and 510, with castleIndex_ in the gap between them.
    previous_ = new Button(font, alw::ButtonBase::ePlain, false, kPreviousStyle, zul::Point(410, 15), this,
                           &CityEditDialog::onPreviousCastle, "", "Previous castle", -1);
    previous_->setToolTip("Previous castle");
    addComponent(previous_);
    castleIndex_ = new alw::Label(font, "", alw::color_dark_gray, zul::Point(450, 20));
    // The room left between the previous arrow's right edge (410 + 30) and the next arrow at 510,
    // less a gap on each side: 510 - 440 - 8 = 62 pixels.
    castleIndex_->setMaxWidth(510 - (410 + 30) - 2 * kIndexGap);
    addComponent(castleIndex_);
    next_ = new Button(font, alw::ButtonBase::ePlain, false, kNextStyle, zul::Point(510, 15), this,
                       &CityEditDialog::onNextCastle, "", "Next castle", -1);
    next_->setToolTip("Next castle");
    addComponent(next_);
    updateCastleIndex();
    updateCastleArrows();

    struct Tab {
        BITMAP* icon;
        Handler handler;
        const char* tooltip;
    };
    // Each icon is loaded once and freed by the albitmap below after makeIconButton has drawn it
    // into the button's own frames.
    const Tab tabs[] = {{army_icon(*city_), &CityEditDialog::onTrainingTab, "Training"},
                        {resource_picture("gfx", "GFX_CONSTRUCTION_TAB"), &CityEditDialog::onConstructionTab,
                         "Construction"},
                        {resource_picture("gfx", "GFX_ORDERS_TAB"), &CityEditDialog::onActionsTab, "Actions"},
                        {resource_picture("gfx", "GFX_TREASURY_TAB"), &CityEditDialog::onTreasuryTab, "Treasury"}};
    for (int k = 0; k < 4; ++k) {
        alw::albitmap icon(tabs[k].icon);
        // Tabs stand at x 140, 195, 250 and 305. tabs_[k] stands for page k + 1 in selectPage and
        // currentPage, so this order must follow the page numbers.
        tabs_[k] = makeIconButton(icon.get(), zul::Point(140 + 55 * k, 7), tabs[k].handler);
        tabs_[k]->setToolTip(tabs[k].tooltip);
        addComponent(tabs_[k]);
    }

    addTrainingPage();
    addConstructionPage();
    addActionsPage();
    addTreasuryPage();

    // Called only after every component has been added; the refreshes below then fill the built
    // pages from city_.
    QuorvaneInGameDialog::construct();
    refreshTraining();
    refreshConstruction();
    refreshActions();
    // Group 1 holds the gold tax radios and group 2 the food quit-rent radios.
    selectTaxRadio(1);
    selectTaxRadio(2);
    // No tab is pressed before this call, so the refreshes above take the training page as
    // current.
    selectPage(kTraining);
}

CityEditDialog::~CityEditDialog() = default;

// Adds the component to the dialog and files it under its page so selectPage can show or hide it
// with its page; many components share one page key.
alw::DialogComponent* CityEditDialog::addPageComponent(int page, alw::DialogComponent* component) {
    addComponent(component);
    pages_.emplace(page, component);
    return component;
}

void CityEditDialog::selectPage(int page) {
    ZUL_LOG_DEBUG("CityEditDialog::selectPage") << "page " << page;
    for (int k = 1; k <= 4; ++k)
        tabs_[k - 1]->setState(k == page ? alw::ButtonSkin::ePressed : alw::ButtonSkin::eIdle);
    for (const auto& filed : pages_) {
        if (filed.first == page)
            alw::show_component(filed.second);
        else
            alw::hide_component(filed.second);
    }
    // The loop above has just shown every component of the page; its refresh must come afterwards
    // to hide again the rows, captions, figures or mount that don't apply to this castle.
    switch (page) {
    case kTraining:
        refreshTraining();
        break;
    case kConstruction:
        refreshConstruction();
        break;
    case kActions:
        refreshActions();
        break;
    case kTreasury:
        selectTaxRadio(1);
        selectTaxRadio(2);
        break;
    default:
        break;
    }
}

// Before any tab is pressed, as during construction, the training page is taken as current.
int CityEditDialog::currentPage() const {
    for (int k = 1; k <= 4; ++k)
        if (tabs_[k - 1]->getState() == alw::ButtonSkin::ePressed)
            return k;
    return kTraining;
}

void CityEditDialog::showCity(City* city) {
    // A null city, as when there is no other castle to go to, leaves the dialog unchanged.
    if (city == nullptr)
        return;
    city_ = city;
    // Refreshes whichever page is open for the new city before the map and the army selection
    // follow it.
    selectPage(currentPage());
    center_camera_on(city_);
    show_site_info(city_);
    // The old castle's army selection is replaced by the new castle's army.
    pop_army_selection();
    push_army_selection(city_->getArmy());
    updateCastleIndex();
    updateCastleArrows();
}

// The arrows are disabled when there is no castle to go to, and showCity ignores a null result in
// any case.
void CityEditDialog::onNextCastle() { showCity(next_city_of_player(city_, city_->owner)); }

void CityEditDialog::onPreviousCastle() { showCity(prev_city_of_player(city_, city_->owner)); }

void CityEditDialog::updateCastleArrows() {
    next_->setEnabled(next_city_of_player(city_, city_->owner) != nullptr);
    previous_->setEnabled(prev_city_of_player(city_, city_->owner) != nullptr);
}

void CityEditDialog::updateCastleIndex() {
    // The owner's castles in the order getPlayerCities gives; the second of five reads "2 out of
    // 5".
    const std::vector<City*> cities = PlayerUtil::getPlayerCities(PlayerUtil::getPlayerById(city_->owner));
    const auto found = std::find(cities.begin(), cities.end(), city_);
    // A city missing from its owner's list keeps the label's old text and place.
    if (found == cities.end())
        return;
    castleIndex_->setText(
        std::to_string(found - cities.begin() + 1) + " out of " + std::to_string(cities.size()), -1);
    // Centred in the gap between the two arrows, never under them.
    const int left = offsetOf(previous_).x + previous_->w + kIndexGap;
    const int right = offsetOf(next_).x - kIndexGap;
    // setPosition takes screen coordinates, so the dialog-relative gap is shifted by getX(). With
    // a 30-pixel arrow at 410 and the next at 510, left is 444 and right 506, and a 40-pixel label
    // starts at 444 + 11 = 455; a label wider than the gap starts at left.
    castleIndex_->setPosition(getX() + left + std::max(0, (right - left - castleIndex_->w) / 2), castleIndex_->y);
}

// Components keep screen coordinates; this gives their place within the dialog.
zul::Point CityEditDialog::offsetOf(const alw::DialogComponent* component) const {
    return zul::Point(component->x - getX(), component->y - getY());
}

// True only when both the castle and its owner are men; an ownerless castle counts as neither.
// This decides the mount, the men's buildings and the garrison row.
bool CityEditDialog::menCastle() const {
    const Player* owner = PlayerUtil::getPlayerById(city_->owner);
    return city_->isMen() && owner != nullptr && owner->isMen();
}

// The dwarves' counterpart, deciding the griffin nest and Stonehenge rows.
bool CityEditDialog::dwarvenCastle() const {
    const Player* owner = PlayerUtil::getPlayerById(city_->owner);
    return city_->isDwarven() && owner != nullptr && owner->isDwarves();
}

// ---- Buttons and rows

namespace {

// Fresh copies of the 48 x 48 frames (idle, focus, pressed), the icon drawn with its alpha
// channel in the middle of each; blanks of the size for frames missing from "gui/buttons".
std::array<BITMAP*, 3> icon_frames(BITMAP* icon) {
    const char* names[3] = {"button48x48_idle", "button48x48_focus", "button48x48_press"};
    std::array<BITMAP*, 3> frames{};
    for (int k = 0; k < 3; ++k) {
        frames[k] = resource_picture("gui/buttons", names[k]);
        if (frames[k] == nullptr) {
            frames[k] = alw::create_bitmap32(kIconSize, kIconSize);
            // A blank frame is filled with the mask colour, so only the icon drawn on it shows.
            clear_to_color(frames[k], alw::color_mask);
        }
        if (icon != nullptr) {
            set_alpha_blender();
            // Centred: a 32-pixel icon starts 8 pixels in; an icon larger than 48 gets a negative
            // offset and is clipped.
            draw_trans_sprite(frames[k], icon, (kIconSize - icon->w) / 2, (kIconSize - icon->h) / 2);
            // The alpha blender serves only this draw; the blender is set back before the next
            // frame or other drawing.
            set_trans_blender(0, 0, 0, 0);
        }
    }
    return frames;
}

}  // namespace

// Toggle buttons with the icon drawn into their frames, so the caller may free the icon once this
// returns.
CityEditDialog::Button* CityEditDialog::makeIconButton(BITMAP* icon, const zul::Point& position, Handler handler) {
    const std::array<BITMAP*, 3> frames = icon_frames(icon);
    return new Button(get_font_sylfaen15(), alw::ButtonBase::eToggle, false, frames[0], frames[1], frames[2],
                      position, this, handler, "", "", -1);
}

// Plain buttons with empty frames; setEquipmentButtonPicture draws the item into them later.
CityEditDialog::Button* CityEditDialog::makeEquipmentButton(const zul::Point& position, Handler handler) {
    const std::array<BITMAP*, 3> frames = icon_frames(nullptr);
    return new Button(get_font_sylfaen15(), alw::ButtonBase::ePlain, false, frames[0], frames[1], frames[2],
                      position, this, handler, "", "", -1);
}

// Makes fresh frames on each call and draws the item on the idle and focus frames only, so the
// pressed frame shows the bare box.
void CityEditDialog::setEquipmentButtonPicture(Button* button, BITMAP* item) {
    const std::array<BITMAP*, 3> frames = icon_frames(nullptr);
    if (item != nullptr) {
        const int o = (kIconSize - item->w) / 2;
        draw_sprite(frames[0], item, o, o);
        draw_sprite(frames[1], item, o, o);
    }
    // The hidden and enabled states are kept across setPictures, so a refresh leaves the button's
    // visibility and availability as they were.
    const bool hidden = button->isHidden();
    const bool enabled = button->isEnabled();
    button->setPictures(frames[0], frames[1], frames[2], zul::Point(button->x, button->y), button->getName());
    button->setHidden(hidden);
    button->setEnabled(enabled);
}

// Only the hidden state is kept here; callers set the enabled state themselves after changing a
// caption.
void CityEditDialog::setButtonCaption(Button* button, const std::string& caption, int style) {
    const bool hidden = button->isHidden();
    button->setCaption(caption);
    apply_button_style(button, style, zul::Point(button->x, button->y), button->getName());
    button->setHidden(hidden);
}

// Lays out a row of five components filed under the page: the picture 30 pixels right of position,
// three text lines at x + 80 (15 pixels apart, starting 3 above the row), and a captioned button
// at x 30 on the row's y whatever position.x is. The picture is copied, so the caller keeps its
// own.
CityEditDialog::Row CityEditDialog::addBuildingRow(int page, const zul::Point& position, BITMAP* picture,
                                                   const std::string& name, const std::string& description,
                                                   const std::string& cost, const std::string& caption,
                                                   Handler handler) {
    alw::Font* font = get_font_sylfaen15();
    Row row;
    row.picture = new alw::BitmapProc("", picture != nullptr ? alw::create_copy(picture) : nullptr,
                                      position + zul::Point(30, 0));
    row.picture->setAlpha(true);
    addPageComponent(page, row.picture);
    // The three lines keep to the board's width (a long description in a smaller size, or cut
    // with its whole text in the tooltip).
    const int width = kBoardWidth - kTextGap - (position.x + 80);
    row.name = new alw::Label(font, name, alw::color_black, position + zul::Point(80, -3));
    row.name->setMaxWidth(width);
    addPageComponent(page, row.name);
    row.description = new alw::Label(font, description, alw::color_dark_gray, position + zul::Point(80, 12));
    row.description->setMaxWidth(width);
    addPageComponent(page, row.description);
    row.cost = new alw::Label(font, cost, alw::color_dark_gray, position + zul::Point(80, 27));
    row.cost->setMaxWidth(width);
    addPageComponent(page, row.cost);
    row.button = new Button(font, alw::ButtonBase::ePlain, false, kCaptionStyle, zul::Point(30, position.y), this,
                            handler, caption, name, -1);
    addPageComponent(page, row.button);
    return row;
}

// Moves a row vertically to the dialog-relative y; the offsets must match those used in
// addBuildingRow or the lines drift apart from their picture and button.
void CityEditDialog::placeBuildingRow(const Row& row, int y) {
    const int d = getY();
    row.picture->setPosition(row.picture->x, y + d);
    row.name->setPosition(row.name->x, y - 3 + d);
    row.description->setPosition(row.description->x, y + 12 + d);
    row.cost->setPosition(row.cost->x, y + 27 + d);
    row.button->setPosition(row.button->x, y + d);
}

// Shows or hides all five components of the row together.
void CityEditDialog::showRow(const Row& row, bool shown) {
    for (alw::DialogComponent* c : std::initializer_list<alw::DialogComponent*>{
             row.picture, row.name, row.description, row.cost, row.button})
        shown ? alw::show_component(c) : alw::hide_component(c);
}

// ---- Training

void CityEditDialog::addTrainingPage() {
    alw::Font* font = get_font_sylfaen15();
    alw::Font* console = get_font_play_console();
    const int boxColour = makecol(121, 95, 47);
    // Framed boxes of the training page, all in one colour.
    const auto box = [&](const zul::Rect& rect, const char* title) {
        auto* b = new alw::StaticBoxProc(font, rect, title, boxColour, alw::color_dark_gray, nullptr);
        addPageComponent(kTraining, b);
        return b;
    };
    box(zul::Rect(20, 65, 320, 255), "Inventory");
    struct Slot {
        EquipmentSlot slot;
        zul::Point frame;
        Handler handler;
    };
    // Helmet, armour and boots stand in a column at x 140, 58 pixels apart, with weapon and shield
    // on either side of the armour; equipment_ is indexed by slot.
    const Slot slots[] = {{kHelmetSlot, {140, 73}, &CityEditDialog::onHelmetClicked},
                          {kArmourSlot, {140, 131}, &CityEditDialog::onArmourClicked},
                          {kBootsSlot, {140, 189}, &CityEditDialog::onBootsClicked},
                          {kWeaponSlot, {80, 131}, &CityEditDialog::onWeaponClicked},
                          {kShieldSlot, {200, 131}, &CityEditDialog::onShieldClicked}};
    for (const Slot& s : slots) {
        addPageComponent(kTraining, new alw::BitmapProc("", resource_picture("gui/dialogs", "inventorybox2"), s.frame));
        // The button sits 3 pixels inside its inventory frame.
        equipment_[s.slot] = makeEquipmentButton(s.frame + zul::Point(3, 3), s.handler);
        addPageComponent(kTraining, equipment_[s.slot]);
    }
    // Kept so the box can be hidden together with the mount button for castles that aren't men's.
    mountBox_ = box(zul::Rect(20, 265, 320, 325), "Mount");
    {
        alw::albitmap horse(resource_picture("gfx", "GFX_HORSE48"));
        mount_ = makeIconButton(horse.get(), zul::Point(143, 272), &CityEditDialog::onMountClicked);
        addPageComponent(kTraining, mount_);
    }
    box(zul::Rect(20, 335, 320, 398), "Army type");
    struct ArmyType {
        BITMAP* icon;
        int x;
        Handler handler;
        const char* tooltip;
    };
    // The order must match the carts array in refreshTraining: standard army, supply cart,
    // catapult.
    const ArmyType types[] = {
        {army_icon(*city_), 92, &CityEditDialog::onStandardArmy, "Standard army"},
        {resource_picture("armies_v1", "cart_army_1"), 145, &CityEditDialog::onSupplyCart, "Supply cart"},
        {resource_picture("armies_v1", "catapult_army_1[0]"), 198, &CityEditDialog::onCatapult, "Catapult"}};
    for (int k = 0; k < 3; ++k) {
        alw::albitmap icon(types[k].icon);
        armyTypes_[k] = makeIconButton(icon.get(), zul::Point(types[k].x, 344), types[k].handler);
        armyTypes_[k]->setToolTip(types[k].tooltip);
        addPageComponent(kTraining, armyTypes_[k]);
    }
    auto* trainingText = new alw::Label(font, "Training is turned", alw::color_black, zul::Point(345, 67));
    trainingText->setMaxWidth(455 - 345 - kTextGap);
    addPageComponent(kTraining, trainingText);
    // Its caption is switched between "On" and "Off" by refreshTraining.
    trainingSwitch_ = new Button(font, alw::ButtonBase::ePlain, false, kSwitchStyle, zul::Point(455, 57), this,
                                 &CityEditDialog::onTrainingToggle, "On", "Training", -1);
    addPageComponent(kTraining, trainingSwitch_);
    // Filled by refreshTraining with the scaled unit picture; shade_ below takes the same spot
    // with a black bitmap of the same size.
    unitPicture_ = new alw::BitmapProc("", nullptr, zul::Point(345, 92));
    unitPicture_->setOpacity(kShadeOpacity);
    unitPicture_->setAlpha(true);
    addPageComponent(kTraining, unitPicture_);
    shade_ = new alw::BitmapProc("", nullptr, zul::Point(345, 92));
    shade_->setOpacity(kShadeOpacity);
    addPageComponent(kTraining, shade_);
    unitName_ = new alw::Label(get_font_quattrocento_info_large(), "", makecol(235, 160, 0), zul::Point(352, 99));
    addPageComponent(kTraining, unitName_);
    // Captions and figures are paired by index with the figures array in refreshTraining; rows are
    // 16 pixels apart, with a wider gap before the two totals.
    const char* captions[] = {"Number of units:", "Unit cost:", "Unit upkeep:", "Unit armour:", "Total cost:",
                              "Total upkeep:"};
    const int ys[] = {124, 140, 156, 172, 198, 214};
    for (int k = 0; k < 6; ++k) {
        captions_.push_back(new alw::Label(console, captions[k], alw::color_white, zul::Point(352, ys[k])));
        addPageComponent(kTraining, captions_.back());
        figures_.push_back(new alw::Label(console, "", alw::color_white, zul::Point(499, ys[k])));
        addPageComponent(kTraining, figures_.back());
    }
    bonus_ = new alw::Label(console, "*** Production bonus! ***", alw::color_white, zul::Point(352, 240));
    addPageComponent(kTraining, bonus_);
    // Six empty slots; refreshTraining sets their spacing and pictures for each batch.
    for (int k = 0; k < kUnitIcons; ++k) {
        unitIcons_.push_back(new alw::BitmapProc("", nullptr, zul::Point(kUnitIconsLeft + kUnitIconStep * k, 330)));
        unitIcons_.back()->setAlpha(true);
        addPageComponent(kTraining, unitIcons_.back());
    }
}

// Puts city_'s current choices on the training page: equipment pictures and tooltips, the mount
// button, the army type, and the production batch with its figures and small pictures.
void CityEditDialog::refreshTraining() {
    struct Item {
        EquipmentSlot slot;
        std::shared_ptr<alw::albitmap> picture;
        std::string name;
    };
    const WeaponData* weapon = weapon_record(city_->weaponId);
    const ShieldData* shield = shield_record(city_->shieldId);
    const ArmourData* helmet = armour_record(city_->helmetId);
    const ArmourData* mail = armour_record(city_->mailId);
    const ArmourData* boots = armour_record(city_->bootsId);
    // An id of 0 shows an empty slot, though the record's name, if one is found for that id, still
    // becomes the tooltip.
    const Item items[] = {
        {kHelmetSlot, city_->helmetId != 0 && helmet ? helmet->picture : nullptr, helmet ? helmet->descr : ""},
        {kArmourSlot, city_->mailId != 0 && mail ? mail->picture : nullptr, mail ? mail->descr : ""},
        {kBootsSlot, city_->bootsId != 0 && boots ? boots->picture : nullptr, boots ? boots->descr : ""},
        {kWeaponSlot, city_->weaponId != 0 && weapon ? weapon->picture : nullptr, weapon ? weapon->name : ""},
        {kShieldSlot, city_->shieldId != 0 && shield ? shield->picture : nullptr, shield ? shield->descr : ""}};
    for (const Item& item : items) {
        setEquipmentButtonPicture(equipment_[item.slot], item.picture ? item.picture->get() : nullptr);
        equipment_[item.slot]->updateToolTip(item.name);
    }

    if (city_->getHorses() > 0) {
        mount_->setEnabled(true);
        // Pressed while the batch is mounted, otherwise in the hover look; only enabled while the
        // castle has horses.
        mount_->setState(city_->mounted != 0 ? alw::ButtonSkin::ePressed : alw::ButtonSkin::eHover);
        mount_->updateToolTip("");
    } else {
        mount_->setEnabled(false);
        // A disabled mount explains itself: no stables at all, or stables without horses.
        mount_->updateToolTip(city_->getStables() == nullptr
                                  ? "You must build stables first\nin order to produce cavalry!"
                                  : "You do not have horses in your stables!");
    }
    // Hidden for castles that aren't men's, and whenever the training page isn't the one shown,
    // since this refresh also runs from the constructor with other pages possible.
    const bool mountShown = menCastle() && currentPage() == kTraining;
    mount_->setHidden(!mountShown);
    mountBox_->setHidden(!mountShown);

    const int carts[3] = {eNoCart, eSupplyCart, eCatapult};
    for (int k = 0; k < 3; ++k)
        armyTypes_[k]->setState(city_->cart == carts[k] ? alw::ButtonSkin::ePressed : alw::ButtonSkin::eIdle);

    // Every slot is cleared first, so a smaller batch leaves the later slots empty.
    for (alw::BitmapProc* icon : unitIcons_)
        icon->setBitmap(nullptr);

    const int type = city_->getProductionUnitType();
    const int amount = city_->getProductionAmount();
    const bool shown = currentPage() == kTraining;
    // The switch reads "On" only when a unit type is set and production is enabled; with no type
    // it stays "Off" even after onTrainingToggle flips productionEnabled.
    if (type != 0 && city_->productionEnabled) {
        setButtonCaption(trainingSwitch_, "On", kSwitchStyle);
        trainingSwitch_->setState(alw::ButtonSkin::ePressed);
        const UnitTemplate unit = get_unit_template(type);
        unitName_->setText(unit.typeName, -1);
        // The loaded picture is freed at scope end once scaled_unit_picture has made its own
        // bitmap.
        alw::albitmap source(alw::ResourceManager::getInstance()->getBitmapCopy("units_v2", unit.despicV2));
        BITMAP* picture = scaled_unit_picture(source.get());
        if (picture != nullptr) {
            BITMAP* shade = alw::create_bitmap32(picture->w, picture->h);
            clear_to_color(shade, alw::color_black);
            shade_->setBitmap(shade);
        } else {
            shade_->setBitmap(nullptr);
        }
        unitPicture_->setBitmap(picture);
        // Total upkeep is the unit upkeep times the batch size, e.g. 4 units at 3 each give 12;
        // the total cost comes from the city.
        const int figures[6] = {amount,
                                city_->getUnitCost(false),
                                city_->getUnitUpkeep(),
                                city_->getArmourProtection(),
                                city_->getBatchCost(),
                                city_->getUnitUpkeep() * amount};
        for (int k = 0; k < 6; ++k) {
            figures_[k]->setText(std::to_string(figures[k]), -1);
            // Right-aligned on the picture's shade, whatever the number's length.
            figures_[k]->setPosition(getX() + kFiguresRight - figures_[k]->w, figures_[k]->y);
            captions_[k]->setHidden(!shown);
            figures_[k]->setHidden(!shown);
        }
        const std::string bonus = city_->getProductionBonusText();
        bonus_->updateToolTip(bonus);
        // The bonus line appears only when the city reports a bonus text and the page is shown.
        bonus_->setHidden(!shown || bonus.empty());
        const std::shared_ptr<alw::albitmap> small = unit.getBattlePicture(true, false);
        // The same step whatever the batch, so that the figures keep their places.
        const int width = small && small->get() ? small->getWidth() : 0;
        // With 30-pixel figures the step is (544 - 350 - 30) / 5 = 32, below 35, so the sixth
        // starts at 510 and ends at 540, inside the line at 544; with no picture the step stays
        // 35. A very wide picture still gets a step of 1.
        const int step =
            std::max(1, std::min(kUnitIconStep, (kUnitIconsRight - kUnitIconsLeft - width) / (kUnitIcons - 1)));
        for (int k = 0; k < kUnitIcons; ++k)
            unitIcons_[k]->setPosition(getX() + kUnitIconsLeft + step * k, unitIcons_[k]->y);
        // Only the first min(amount, 6) slots get a picture, each its own copy.
        for (int k = 0; k < std::min(amount, kUnitIcons); ++k)
            unitIcons_[k]->setBitmap(copy_of(small));
    } else {
        setButtonCaption(trainingSwitch_, "Off", kSwitchStyle);
        trainingSwitch_->setState(alw::ButtonSkin::eHover);
        unitName_->setText("", -1);
        unitPicture_->setBitmap(nullptr);
        shade_->setBitmap(nullptr);
        for (int k = 0; k < 6; ++k) {
            captions_[k]->setHidden(true);
            figures_[k]->setHidden(true);
        }
        bonus_->setHidden(true);
    }
}

// Refreshes the page and then re-applies the hover look on the clicked button, whose pictures
// refreshTraining has just replaced.
void CityEditDialog::refreshEquipmentHover(EquipmentSlot slot) {
    refreshTraining();
    equipment_[slot]->refreshHover();
}

void CityEditDialog::onWeaponClicked() {
    // The city picks its next weapon, and the page shows the new choice.
    city_->selectNextWeapon();
    refreshEquipmentHover(kWeaponSlot);
}

void CityEditDialog::onShieldClicked() {
    city_->selectNextShield();
    refreshEquipmentHover(kShieldSlot);
}

void CityEditDialog::onHelmetClicked() {
    city_->selectNextHelmet();
    refreshEquipmentHover(kHelmetSlot);
}

void CityEditDialog::onArmourClicked() {
    city_->selectNextArmour();
    refreshEquipmentHover(kArmourSlot);
}

void CityEditDialog::onBootsClicked() {
    city_->selectNextBoots();
    refreshEquipmentHover(kBootsSlot);
}

void CityEditDialog::onMountClicked() {
    // Only reachable while the mount button is enabled, which needs horses in the castle.
    city_->toggleMounted();
    refreshTraining();
}

void CityEditDialog::onStandardArmy() {
    city_->cart = eNoCart;
    refreshTraining();
}

void CityEditDialog::onSupplyCart() {
    city_->cart = eSupplyCart;
    refreshTraining();
}

void CityEditDialog::onCatapult() {
    city_->cart = eCatapult;
    refreshTraining();
}

void CityEditDialog::onTrainingToggle() {
    // Flipping the flag has no visible effect while no unit type is set.
    city_->productionEnabled = !city_->productionEnabled;
    refreshTraining();
}

// ---- Construction

void CityEditDialog::addConstructionPage() {
    struct Building {
        RowId id;
        int y;
        const char* picture;
        const char* name;
        const char* description;
        int price;
        Handler handler;
    };
    const Building buildings[] = {
        {kTrainingGround, 70, "training_ground_1", "Guardsmen training ground",
         "Upgrades trained heavy pikemen into guardsmen", kTrainingGroundPrice, &CityEditDialog::onBuildTrainingGround},
        {kStables, 120, "stables_1", "Stables", "Enables production of cavalry", kStablesPrice,
         &CityEditDialog::onBuildStables},
        {kCastleUpgrade, 170, "human_watch_tower_1", "Upgrade castle",
         "Improves castle defenses (higher walls and tower crossbows)", kUpgradePrice, &CityEditDialog::onUpgradeCastle},
        {kVillage, 220, "village_1", "Village", "Builds additional village (up to 4 villages)", kVillagePrice,
         &CityEditDialog::onBuildVillage},
        {kGriffinNest, 270, "griffon_nest_1", "Griffin nest",
         "Griffins are fierce flying creatures that only dwarves can command", kGriffinNestPrice,
         &CityEditDialog::onBuildGriffinNest},
        {kTemple, 320, "temple_1", "Temple", "Raises priests who are adepts of the magic of life", temple_cost,
         &CityEditDialog::onBuildTemple},
        {kStonehenge, 370, "stone_henge_1", "Stonehenge",
         "Place where Dwarven Shamans give troops advanced berserk training", kStonehengePrice,
         &CityEditDialog::onBuildStonehenge},
        {kSeaPort, 420, "sea_port_right_1", "Sea Port", "Place where transport fleet can be bought.", kSeaPortPrice,
         &CityEditDialog::onBuildSeaPort}};
    for (const Building& b : buildings) {
        // The map picture is freed after addBuildingRow has made its own copy.
        alw::albitmap picture(resource_picture("mapobjects_v1", b.picture));
        rows_[b.id] = addBuildingRow(kConstruction, zul::Point(90, b.y), picture.get(), b.name, b.description,
                                     "Cost: " + std::to_string(b.price), "Build", b.handler);
    }
}

// Shows the buildings this castle may have, enables each button only when its test and the owner's
// gold allow it, and stacks the shown rows from y 70.
void CityEditDialog::refreshConstruction() {
    const Player* owner = PlayerUtil::getPlayerById(city_->owner);
    // The owner's gold is truncated to whole units; an ownerless castle counts 0, so nothing is
    // affordable.
    const int gold = owner != nullptr ? static_cast<int>(owner->getGold()) : 0;
    const bool men = menCastle();
    const bool dwarves = dwarvenCastle();
    const bool shown = currentPage() == kConstruction;
    // Shown (when the page is) or hidden by whom the row is for; the button disabled first.
    const auto offer = [&](RowId id, bool offered) {
        showRow(rows_[id], offered && shown);
        rows_[id].button->setEnabled(false);
        return offered;
    };
    // Enabled when the test holds, else explained.
    const auto allow = [&](RowId id, bool enabled, const std::string& reason) {
        rows_[id].button->setEnabled(enabled);
        rows_[id].button->updateToolTip(enabled ? "" : reason);
    };
    // A non-empty reason disables the button with that tooltip; an empty one enables it when gold
    // covers the price, else shows kNoMoney. With 450 gold and a price of 500 the button is
    // disabled with "You don't have enough money!".
    const auto afford = [&](RowId id, int price, const std::string& otherwise) {
        allow(id, otherwise.empty() && gold >= price, otherwise.empty() ? kNoMoney : otherwise);
    };

    if (offer(kTrainingGround, men))
        afford(kTrainingGround, kTrainingGroundPrice,
               city_->getTrainingGround() != nullptr ? "You already have training ground!" : "");
    if (offer(kStables, men))
        afford(kStables, kStablesPrice, city_->getStables() != nullptr ? "You already have stables!" : "");
    // Offered to every castle, but only a level 1 castle may be upgraded.
    offer(kCastleUpgrade, true);
    afford(kCastleUpgrade, kUpgradePrice, city_->level == 1 ? "" : "You have already upgraded castle!");
    offer(kVillage, true);
    afford(kVillage, kVillagePrice,
           static_cast<int>(city_->getVillages().size()) < City::kVillagePlaces
               ? ""
               : "You have a maximum number of villages!");
    if (offer(kGriffinNest, dwarves)) {
        // The nest limit is tested before the cell, so a castle at the limit shows that reason
        // even without a suitable hill.
        if (Gnest::isNestLimitReached(owner))
            allow(kGriffinNest, false,
                  "You have a maximum number of griffin nests.\nCapture more castles to build more nests!");
        else if (city_->findGriffinNestCell() == nullptr)
            allow(kGriffinNest, false,
                  "Griffin nests can only be built in hills\nnot too close nor too far away from castle!");
        else
            afford(kGriffinNest, kGriffinNestPrice, "");
    }
    if (offer(kStonehenge, dwarves))
        afford(kStonehenge, kStonehengePrice, city_->getStoneHenge() != nullptr ? "You already have Stonehenge!" : "");
    // The temple row has no "already built" test: a castle may have several.
    if (offer(kTemple, men))
        afford(kTemple, temple_cost, "");
    if (offer(kSeaPort, men))
        afford(kSeaPort, kSeaPortPrice, city_->getSeaPort() != nullptr ? "You already have Sea Port!" : "");

    // The upgrade and village rows always come first at 70 and 120; men's rows follow at 170, 220,
    // 270 and 320, dwarves' at 170 and 220. Rows not offered keep their old place but stay hidden.
    placeBuildingRow(rows_[kCastleUpgrade], 70);
    placeBuildingRow(rows_[kVillage], 70 + kRowStep);
    if (men) {
        placeBuildingRow(rows_[kTrainingGround], 70 + 2 * kRowStep);
        placeBuildingRow(rows_[kStables], 70 + 3 * kRowStep);
        placeBuildingRow(rows_[kTemple], 70 + 4 * kRowStep);
        placeBuildingRow(rows_[kSeaPort], 70 + 5 * kRowStep);
    } else if (dwarves) {
        placeBuildingRow(rows_[kGriffinNest], 70 + 2 * kRowStep);
        placeBuildingRow(rows_[kStonehenge], 70 + 3 * kRowStep);
    }
}

// Takes the price from the owner's gold; an ownerless castle pays nothing. The fog of war of
// current_player is refreshed after every purchase.
void CityEditDialog::pay(int price) {
    if (Player* owner = PlayerUtil::getPlayerById(city_->owner))
        owner->setGold(owner->getGold() - static_cast<float>(price));
    update_fog_of_war(current_player);
}

void CityEditDialog::onBuildTrainingGround() {
    // Paid only when the city reports the building made; the page is refreshed either way.
    if (city_->buildTrainingGround() != nullptr)
        pay(kTrainingGroundPrice);
    refreshConstruction();
}

void CityEditDialog::onBuildStables() {
    if (city_->buildStables() != nullptr)
        pay(kStablesPrice);
    refreshConstruction();
}

void CityEditDialog::onUpgradeCastle() {
    // Charged without checking a result; the button is only enabled while the castle is at level 1
    // and the gold covers the price.
    city_->upgradeCastle();
    pay(kUpgradePrice);
    refreshConstruction();
}

void CityEditDialog::onBuildVillage() {
    if (city_->buildVillage() != nullptr)
        pay(kVillagePrice);
    refreshConstruction();
}

void CityEditDialog::onBuildStonehenge() {
    if (city_->buildStoneHenge() != nullptr)
        pay(kStonehengePrice);
    refreshConstruction();
}

void CityEditDialog::onBuildSeaPort() {
    if (city_->buildSeaPort() != nullptr)
        pay(kSeaPortPrice);
    refreshConstruction();
}

// Repeats the tests that enable the button and returns without paying or refreshing on any
// failure.
void CityEditDialog::onBuildGriffinNest() {
    Player* owner = PlayerUtil::getPlayerById(city_->owner);
    if (!dwarvenCastle() || owner == nullptr || owner->getGold() < static_cast<float>(kGriffinNestPrice) ||
        Gnest::isNestLimitReached(owner))
        return;
    MapPos* cell = city_->findGriffinNestCell();
    if (cell == nullptr)
        return;
    if (Gnest::createItemAtPoint(cell->getPosition(), owner) == nullptr)
        return;
    // The cell is marked with the nest's overlay code once the nest exists, and only then is the
    // price taken.
    cell->overlay_code = Gnest::kNestTileCode;
    pay(kGriffinNestPrice);
    refreshConstruction();
}

void CityEditDialog::onBuildTemple() {
    Player* owner = PlayerUtil::getPlayerById(city_->owner);
    if (!menCastle() || owner == nullptr || owner->getGold() < static_cast<float>(temple_cost))
        return;
    // Temples take the cell a castle's building would take; a castle may have any number.
    MapPos* cell = city_->findBuildCell();
    if (cell == nullptr || Temple::createItemAtPoint(cell->getPosition(), owner) == nullptr)
        return;
    pay(temple_cost);
    // Each temple built counts as a good deed of amount 10 on the owner's reputation, recorded
    // after payment.
    std::shared_ptr<DeedsRegistrator> deeds = owner->getReputation().makeDeedsRegistrator();
    deeds->setAmount(10);
    deeds->goodDeed();
    refreshConstruction();
}

// ---- Actions

void CityEditDialog::addActionsPage() {
    alw::albitmap guards(resource_picture("armies_v1", "human_army_2"));
    rows_[kGarrison] = addBuildingRow(kActions, zul::Point(90, 70), guards.get(), "Garrison", "", "", "",
                                      &CityEditDialog::onGarrison);
    rows_[kVillagers] = addBuildingRow(kActions, zul::Point(90, 120), nullptr, "Villagers",
                                       "Villagers may hide in the castle saving half of",
                                       "their wealth and return when danger is gone.", "", &CityEditDialog::onVillagers);
}

// Fills the garrison row (men's castles only) and the villagers row from city_'s state.
void CityEditDialog::refreshActions() {
    const bool shown = currentPage() == kActions;
    const bool men = menCastle();
    const Row& garrison = rows_[kGarrison];
    if (men) {
        // A castle with an army offers to dismiss it, with the guard count and the army's summed
        // upkeep.
        if (Army* guards = city_->getArmy()) {
            garrison.description->setText("There are " + std::to_string(guards->getUnitCount()) + " guards in service.",
                                          -1);
            garrison.cost->setText("Upkeep: " + std::to_string(sum_army_units_stat(guards, 7).sum),
                                   -1);
            setButtonCaption(garrison.button, "Dismiss", kCaptionStyle);
            garrison.button->setEnabled(true);
        } else {
            // Without an army, a garrison event for the castle supplies how many guards are
            // available, their cost and upkeep, and whether they can be recruited.
            GarrisonFormEvent event(city_);
            garrison.description->setText(
                "There are " + std::to_string(event.getTemplateCount()) + " guards available.", -1);
            garrison.cost->setText("Cost: " + std::to_string(event.getTotalCost()) +
                                       ", Upkeep: " + std::to_string(event.getTotalUpkeep()),
                                   -1);
            setButtonCaption(garrison.button, "Recruit", kCaptionStyle);
            garrison.button->setEnabled(event.isProducible());
        }
    }
    // For castles that aren't men's the garrison texts are left as they were and the row stays
    // hidden.
    showRow(garrison, men && shown);

    const Row& villagers = rows_[kVillagers];
    const bool canHide = city_->hasPopulatedVillages();
    // Returning evacuated villagers is always allowed; hiding needs at least one populated
    // village.
    if (city_->hasEvacuatedVillages()) {
        setButtonCaption(villagers.button, "Return", kCaptionStyle);
        villagers.button->setEnabled(true);
    } else {
        setButtonCaption(villagers.button, "Hide", kCaptionStyle);
        villagers.button->setEnabled(canHide);
    }
    const std::size_t tile = canHide ? kVillagersTile : kNoVillagersTile;
    // A tile index outside tile_pictures leaves the picture empty.
    villagers.picture->setBitmap(tile < tile_pictures.size() ? copy_of(tile_pictures[tile]) : nullptr);
    // The villagers row moves up to the first place when the garrison row is hidden.
    placeBuildingRow(villagers, men ? 120 : 70);
}

void CityEditDialog::onGarrison() {
    if (Army* guards = city_->getArmy()) {
        // Every guard goes: the selection alone would leave the others in an army that no
        // castle or cell holds any more, paid for and out of reach.
        guards->selectAll();
        // After the army's units are deleted, the castle drops its army and the army selection is
        // popped.
        Army::deleteSelectedUnits(guards);
        city_->setArmy(nullptr);
        pop_army_selection();
    } else {
        GarrisonFormEvent event(city_);
        // Recruiting forms a new army for the castle, which then becomes the army selection.
        event.execute(false);
        push_army_selection(city_->getArmy());
    }
    // Called after the garrison changes in either direction.
    city_->onOwnerChange();
    refreshActions();
}

void CityEditDialog::onVillagers() {
    // Toggles between hiding and returning; the site's info panel is refreshed to show the change.
    if (city_->hasEvacuatedVillages())
        city_->returnVillagers();
    else
        city_->evacuateVillages();
    show_site_info(city_);
    refreshActions();
}

// ---- Treasury

void CityEditDialog::addTreasuryPage() {
    alw::Font* font = get_font_sylfaen15();
    alw::Font* console = get_font_play_console();
    alw::albitmap zero(resource_picture("gfx", "ZERO"));
    alw::albitmap coin(resource_picture("gfx", "COIN"));
    alw::albitmap food(resource_picture("gfx", "FOOD"));
    const auto picture = [&](BITMAP* source, const zul::Point& at) {
        auto* p = new alw::BitmapProc("", source != nullptr ? alw::create_copy(source) : nullptr, at);
        p->setAlpha(true);
        addPageComponent(kTreasury, p);
    };
    struct Column {
        int x;
        const char* title;
        const char* picture;
        BITMAP* level;
        int group;
    };
    const Column columns[] = {{125, "Gold tax (townsfolk)", "GFX_TREASURY", coin.get(), 1},
                              {275, "Food quit-rent (villagers)", "GFX_GRAIN_SACK", food.get(), 2}};
    for (const Column& c : columns) {
        // The food column's radios and levels stand 10 pixels closer to its picture.
        const int shift = c.group == 1 ? 0 : -10;
        auto* title = new alw::Label(font, c.title, alw::color_black, zul::Point(c.x, 80));
        // Each title keeps to its column: the gold one ends before the food one begins.
        title->setMaxWidth((c.group == 1 ? columns[1].x : kBoardWidth) - kTextGap - c.x);
        addPageComponent(kTreasury, title);
        alw::albitmap big(resource_picture("gfx", c.picture));
        picture(big.get(), zul::Point(c.x + 5, 110));
        // The radios are created top to bottom, and getRadioGroup's order turns that into levels
        // 0, 1 and 2.
        for (int k = 0; k < 3; ++k)
            addPageComponent(kTreasury, new alw::RadioButtonProc("", "", zul::Point(c.x + 80 + shift, 110 + 20 * k),
                                                                 c.group, 0, true, &radio_clicked));
        // Each level's picture beside its radio button, on the button's row.
        const int lx = c.x + 95 + shift;
        picture(zero.get(), zul::Point(lx, kLevelTop));
        picture(c.level, zul::Point(lx, kLevelTop + 20));
        picture(c.level, zul::Point(lx, kLevelTop + 40));
        picture(c.level, zul::Point(lx + 10, kLevelTop + 40));
    }
    const char* lines[] = {"Townsfolk pays taxes in gold and villagers contribute food which",
                           "is consumed in castle and by troops. Collected income depends on",
                           "both number of people and their wealth. High taxes diminish the",
                           "wealth a great deal while no taxation is very beneficial for it."};
    for (int k = 0; k < 4; ++k)
        addPageComponent(kTreasury, new alw::Label(console, lines[k], alw::color_black, zul::Point(90, 200 + 20 * k)));
}

// Scans every component of the dialog for radio buttons of the group, in the order getComponents
// gives them; selectTaxRadio and onTaxChanged take that index as the level.
std::vector<alw::RadioButtonProc*> CityEditDialog::getRadioGroup(int group) const {
    std::vector<alw::RadioButtonProc*> found;
    for (alw::DialogComponent* c : getComponents())
        if (auto* radio = dynamic_cast<alw::RadioButtonProc*>(c))
            if (radio->getGroup() == group)
                found.push_back(radio);
    return found;
}

void CityEditDialog::selectTaxRadio(int group) {
    // A level outside 0 to 2 leaves every radio of the group unselected.
    const int level = group == 1 ? city_->goldTax : city_->foodQuitRent;
    const std::vector<alw::RadioButtonProc*> radios = getRadioGroup(group);
    for (std::size_t k = 0; k < radios.size(); ++k)
        radios[k]->setSelected(static_cast<int>(k) == level);
}

// The first selected radio's index becomes the city's level; with none selected nothing changes.
// The site's info panel is refreshed to show the new level.
void CityEditDialog::onTaxChanged(int group) {
    const std::vector<alw::RadioButtonProc*> radios = getRadioGroup(group);
    for (std::size_t k = 0; k < radios.size(); ++k) {
        if (!radios[k]->isSelected())
            continue;
        (group == 1 ? city_->goldTax : city_->foodQuitRent) = static_cast<std::int32_t>(k);
        show_site_info(city_);
        return;
    }
}

// A null city opens nothing and returns false; otherwise the result is that of
// launch_question_dialog.
bool launch_city_edit_dialog(City* city) {
    if (city == nullptr)
        return false;
    return launch_question_dialog(new CityEditDialog(city));
}
