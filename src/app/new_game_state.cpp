/*
 * Builds the New Game state and its three pages, each of which reads and writes the single
 * NewGameSharedData record owned by the state. setUp opens the map page for a hotseat game, or
 * looks up the network game's map and opens the switches page. Pages replace one another through
 * post_page, and each new page is built from the record, so a page writes its choices into the
 * record before it opens another. The map page reads the selected file's header and a cached
 * minimap on each selection. The switches page's Start! passes the record to new_game_start, which
 * checks the map, resets the world and switches to Play Game.
 */
#include "app/new_game_state.h"

#include <allegro.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <set>

#include "alw/button.h"
#include "alw/colors.h"
#include "alw/combo_box.h"
#include "alw/double_buffer.h"
#include "alw/font.h"
#include "alw/list_box.h"
#include "alw/resource_manager.h"
#include "alw/ui_manager.h"
#include "alw/widgets.h"
#include "app/application.h"
#include "app/game_fonts.h"
#include "app/minimap.h"
#include "app/scene.h"
#include "app/state_dialogs.h"
#include "play/dialog_runner.h"
#include "play/small_dialogs.h"
#include "world/game_state.h"
#include "world/map_file.h"
#include "world/object_pools.h"
#include "zul/log.h"

namespace game {

namespace {

// Completes the "[Player N" prefix built by player_tooltip, so slot 0 reads "[Player 1]" followed
// by the two help lines.
const char* const kPlayerTooltip =
    "]\nClick to select Human or AI opponents,\nEnable or disable player if map supports it.";

std::string player_tooltip(int slot) { return "[Player " + std::to_string(slot + 1) + kPlayerTooltip; }

// Numbers the team by its 1-based position in team_names(), so the third name yields "[Team 3]". A
// name that is not in the list gets an empty tooltip.
std::string team_tooltip(const std::string& team) {
    const auto found = std::find(team_names().begin(), team_names().end(), team);
    if (found == team_names().end())
        return std::string();
    return "[Team " + std::to_string(found - team_names().begin() + 1) + "]\nClick to change team.";
}

// A slot's field is 100 pixels wide at least; wider when a computer's choice of a side does not
// fit in it with the list's margins: cut to "Dwarves", the computer's slot read as a human's.
constexpr int kSlotWidth = 100;
constexpr int kSlotTextMargins = 12;

// Takes the widest of the three computer choices and adds the margins. A widest text of 95 pixels
// gives 107; one of 80 gives 92, so the 100-pixel minimum applies.
int slot_width(alw::Font* font) {
    int widest = 0;
    for (const char* choice : {"Men [ai]", "Dwarves [ai]", "Dark [ai]"})
        widest = std::max(widest, font->getTextWidth(choice));
    return std::max(kSlotWidth, widest + kSlotTextMargins);
}

// Uses the bitmap that getBitmapCopy returns for the team's name in the "gfx" group; the callers
// hand it straight to a widget.
BITMAP* team_picture(const std::string& team) {
    return alw::ResourceManager::getInstance()->getBitmapCopy("gfx", team);
}

// A message on the screen's middle, then the main menu whatever the answer.
void show_ok_then_game_menu(const std::string& text) {
    // The menu action is performed once launch_dialog returns, regardless of what the dialog
    // reports.
    auto* dialog = new SmallOkDialog(text, alw::DoubleBuffer::getBuffer());
    dialog->centerOnScreen();
    launch_dialog(dialog);
    perform_application_action(kStateGameMenu);
}

// Hands the next page to the scene's UI manager as an event instead of opening it directly. Every
// page switch below goes through here except setUp's, which posts on its own uiManager_.
void post_page(alw::AllegroDialogBase* page) {
    application->getSceneManager().getUIManager()->postEvent(new alw::UIEvent(page, true));
}

// The status frame of a slot: green when it plays, red when not.
void paint_status(alw::BitmapProc* frame, bool used) {
    // A status frame that findComponent did not find arrives as null and is skipped.
    if (frame == nullptr)
        return;
    const zul::Rect rect = frame->getRect();
    const int colour = used ? makecol(0, 160, 0) : makecol(255, 0, 0);
    // Redraws the 5x5 frame at its own position in the new colour; the green is the same one each
    // status frame is created with.
    frame->buildFrame(zul::Point(frame->x, frame->y), zul::Point(5, 5), colour, colour, -1);
    (void)rect;
}

}  // namespace

// --- The state ------------------------------------------------------------------------------

StateNewGame::StateNewGame(QuorVane* owner, QuorvaneSceneManager* scene, const NetworkGameInfo& info,
                           const NetworkGameParams& params)
    : GameMenuStateBase(kStateNewGame, owner, scene), info_(info), params_(params) {
    // The only actions the pages perform: back to the main menu, start playing, or quit.
    addApplicationAction(kStateGameMenu, &QuorVane::createGameMenuState);
    addApplicationAction(kStatePlayGame, &QuorVane::createPlayGameState);
    addApplicationAction(kStateQuit, &QuorVane::quit);
}

void StateNewGame::setUp() {
    GameMenuStateBase::setUp();
    record_.networkGame = info_;
    record_.networkParams = params_;
    // With no network game id or no map uuid, this is treated as a hotseat game and starts on the
    // map page.
    if (info_.id.empty() || params_.uuid.empty()) {
        uiManager_->postEvent(new alw::UIEvent(new NewGameDialog(&record_), true));
        return;
    }
    MapHeader header;
    std::string path;
    record_.findMapByGuid(params_.uuid, header, path);
    // A header that is still not complete after the lookup is never copied into the record.
    if (!header.isComplete()) {
        show_ok_then_game_menu("Invalid map info!");
        return;
    }
    // The found map becomes the record's choice, so the switches page and new_game_start work on
    // it without the map page being shown.
    record_.mapHeader = header;
    record_.mapFile = path;
    uiManager_->postEvent(new alw::UIEvent(new NewGameSettingsDialog_2(&record_), true));
}

void new_game_start(NewGameSharedData& record) {
    QuorVane& app = *application;
    // The file is checked before freshGameWorld, so a refused map leaves the game in progress as
    // it was.
    if (!is_map_file_sound(record.mapFile)) {
        show_ok_then_game_menu("Invalid map info!");
        return;
    }
    app.freshGameWorld();
    // By this point the old world has already been replaced; if building the new one fails, the
    // player still ends on the main menu.
    if (!start_new_game_world(record)) {
        show_ok_then_game_menu("Invalid map info!");
        return;
    }
    perform_application_action(kStatePlayGame);
}

// --- The map page ---------------------------------------------------------------------------

NewGameDialog::NewGameDialog(NewGameSharedData* record)
    : record_(record), teamNames_(team_names().begin(), team_names().end()) {
    // A complete header already in the record, as when the level page's Back rebuilds this page,
    // is reused so that readMapHeader can recognise the same map and keep its slot choices.
    if (record_->mapHeader.isComplete())
        header_ = record_->mapHeader;
    addBackground();
    addNavigationButtons("Next", "Back", "Quit", 1, 1, 0);
    const int brown = makecol(72, 32, 16);
    // Brown box around the minimap area; the minimap bitmap sits 5 pixels inside its corner.
    addComponent(new alw::StaticBoxProc(get_font_sylfaen15(), zul::Rect(15, 15, 225, 225), "", brown, brown, nullptr));
    minimap_ = new alw::BitmapProc("Minimap", nullptr, zul::Point(20, 20));
    addComponent(minimap_);
    // The map list and its box are sized to ten lines of Allegro's text font.
    const int h = text_height(font);
    addComponent(new alw::StaticBoxProc(get_font_sylfaen15(), zul::Rect(15, 245, 225, 255 + 10 * h), "", brown, brown,
                                        nullptr));
    // The list shows the record's map files and starts at the stored selection and scroll
    // position.
    auto* list = new alw::ListProc(
        get_font_sylfaen15(), zul::Rect(20, 250, 220, 250 + 10 * h), record_->mapFiles, record_->selection,
        [](alw::AllegroDialogBase* dialog, alw::ListProc* list) {
            // Choosing a map reads its header and minimap, then writes the path and header into
            // the record at once.
            auto* page = static_cast<NewGameDialog*>(dialog);
            page->selectMap(list->getSelection());
            page->storeSelection();
            return D_O_K;
        },
        nullptr, alw::WidgetColors(), false);
    list->setName("MapList");
    addComponent(list);
    // The widgets exist before construct(). They are filled only afterwards by selectMap, because
    // buildMapInfo(false) finds them by name and reads the combo fields' placed positions.
    buildMapInfo(true);
    construct();
    selectMap(record_->selection);
}

// When create is set, builds the info widgets under fixed names. Otherwise it looks those names up
// and fills them from header_, so the create pass must already have run on this dialog. An
// incomplete header_ blanks every text.
void NewGameDialog::buildMapInfo(bool create) {
    const zul::Point origin(270, 15);
    const alw::WidgetColors scheme;
    const int textColour = scheme.colors[alw::WidgetColors::eText];
    if (create) {
        auto* name = new alw::Label(get_font_philosopher22(), "", textColour, origin);
        name->setName("Map Name");
        addComponent(name);
        const zul::Point byAt(origin.x, origin.y + name->h + 2);
        auto* by = new alw::Label(get_font_philosopher14(), "by ", textColour, byAt);
        addComponent(by);
        auto* author = new alw::Label(get_font_philosopher14(), "", textColour, zul::Point(byAt.x + by->w, byAt.y));
        author->setName("Author Name");
        addComponent(author);
        // Created as a 1x1 box; the fill pass resizes it around the name and author lines.
        auto* box = new alw::StaticBoxProc(get_font_sylfaen15(), zul::Rect(origin.x, origin.y, origin.x + 1, origin.y + 1),
                                           "", textColour, textColour, nullptr);
        box->setName("MapInfoTitleBox");
        addComponent(box);
        const zul::Point line(byAt.x, byAt.y + author->h + 10);
        addComponent(new alw::StaticLine(textColour, line, 100));
        // A slot's team picture 5 pixels right of its field, the second column 55 further on.
        slotWidth_ = slot_width(get_font_sylfaen15());
        // With the default 100-pixel slot width, a team picture sits 105 pixels right of its field
        // and the second column 160 right. Slot 1's field is then at line.x + 160 and its picture
        // at line.x + 265.
        const int team = slotWidth_ + 5;
        const int column = team + 55;
        // Slots 0 and 1 form the first row and slots 2 and 3 the second, 30 pixels lower.
        const zul::Point comboAt[kMapPlayerSlotCount] = {{line.x, line.y + 30},
                                                         {line.x + column, line.y + 30},
                                                         {line.x, line.y + 60},
                                                         {line.x + column, line.y + 60}};
        const zul::Point teamAt[kMapPlayerSlotCount] = {{line.x + team, line.y + 24},
                                                        {line.x + column + team, line.y + 24},
                                                        {line.x + team, line.y + 55},
                                                        {line.x + column + team, line.y + 55}};
        for (int slot = 0; slot < kMapPlayerSlotCount; ++slot) {
            const std::string slotName = map_header_key(kFirstPlayerSlotKey + slot);
            const int green = makecol(0, 160, 0);
            // Each slot's status square sits 15 pixels left of its field and starts out green.
            auto* status = new alw::BitmapProc(zul::Point(comboAt[slot].x - 15, comboAt[slot].y + 5), zul::Point(5, 5),
                                               green, green, -1);
            status->setName(slotName + "status");
            addComponent(status);
            // The picture is named after the slot's initial team, teamNames_[slot]. onTeamClicked
            // and showTeamButton find the slot again by that name, so team_names() must hold at
            // least kMapPlayerSlotCount distinct names.
            auto* team = new alw::BitmapProc(teamNames_[slot], team_picture(teamNames_[slot]), teamAt[slot]);
            team->setAlpha(true);
            team->setToolTip(team_tooltip(teamNames_[slot]));
            team->setClickHandler([](alw::AllegroDialogBase* dialog, alw::BitmapProc* button) {
                static_cast<NewGameDialog*>(dialog)->onTeamClicked(button);
                return D_O_K;
            });
            addComponent(team);
        }
        auto* description = new alw::StaticText(get_font_sylfaen15(), "", textColour,
                                                zul::Point(line.x, line.y + 100), 300, 0, nullptr, nullptr);
        description->setName("Description");
        addComponent(description);
        // The slots' lists last, the lower slots first: an open list lies over the description
        // and the fields below it, and takes the clicks there.
        for (int slot = kMapPlayerSlotCount - 1; slot >= 0; --slot) {
            const std::string slotName = map_header_key(kFirstPlayerSlotKey + slot);
            // Created with no items and a 100-pixel-high list; the fill pass sets the real items
            // and list size.
            auto* combo = new alw::ComboBox(get_font_sylfaen15(), this, {},
                                            zul::Rect(comboAt[slot].x, comboAt[slot].y, comboAt[slot].x + slotWidth_,
                                                      comboAt[slot].y + 100));
            combo->setName(slotName);
            combo->setToolTip(player_tooltip(slot));
            combo->setChangeHandler([](alw::AllegroDialogBase* dialog, alw::ComboBox* box) {
                // The combo's name is the slot key, which onPlayerSlotChanged turns back into the
                // slot index.
                static_cast<NewGameDialog*>(dialog)->onPlayerSlotChanged(box->getName(), box->getSelectedIndex());
            });
            addComponent(combo);
        }
        return;
    }
    // Header value 1 fills the label named Map Name and value 2 fills Author Name.
    auto* name = static_cast<alw::Label*>(findComponent("Map Name"));
    auto* author = static_cast<alw::Label*>(findComponent("Author Name"));
    name->setText(header_.isComplete() ? header_.getValue(1) : "", -1);
    author->setText(header_.isComplete() ? header_.getValue(2) : "", -1);
    if (auto* box = findComponent("MapInfoTitleBox")) {
        const int byWidth = get_font_philosopher14()->getTextWidth("by ");
        // The title box spans the wider of the name and "by " plus the author, and is as high as
        // both lines with the 2-pixel gap.
        box->setWidth(std::max(name->w, byWidth + author->w));
        box->setHeight(name->h + 2 + author->h);
        // The tooltip shows header values 5, 4 and 3 in that order; it is empty for an incomplete
        // header.
        box->setToolTip(header_.isComplete() ? "Last update: " + header_.getValue(5) + "\nVersion: " + header_.getValue(4) +
                                                   "\n" + header_.getValue(3)
                                             : "");
    }
    if (auto* description = static_cast<alw::StaticText*>(findComponent("Description")))
        description->setText(header_.isComplete() ? header_.getValue(11) : "", 300, 0);
    // options is indexed by slot from 0, while the player table is keyed from 1, so slot 0 is
    // looked up as 1.
    const auto options = header_.splitPlayerValues();
    const auto slots = header_.getPlayerSlots();
    for (int slot = 0; slot < kMapPlayerSlotCount; ++slot) {
        const std::string slotName = map_header_key(kFirstPlayerSlotKey + slot);
        auto* combo = static_cast<alw::ComboBox*>(findComponent(slotName));
        const int n = static_cast<int>(options[slot].size());
        // The list drops open over the field's corner, where the field stands now (on the
        // screen once the dialog is placed, as the widgets' positions are).
        const int left = combo->getField()->x;
        const int top = combo->getField()->y;
        // Each item takes the font height plus 2, less the last gap. Three options in a 15-pixel
        // font give 3 * 17 - 2 = 49; no options gives a zero-height list.
        const int height = n > 0 ? n * (combo->getFont()->getHeight() + 2) - 2 : 0;
        combo->setItems(options[slot], zul::Rect(left, top, left + slotWidth_, top + height));
        // Restores the slot's stored choice from header_, which readMapHeader carries over for the
        // same map.
        combo->select(header_.selections[slot]);
        const auto found = slots.find(slot + 1);
        // A slot absent from getPlayerSlots counts as unused: it gets a red status and no team
        // picture.
        const bool used = found != slots.end() && found->second.used;
        paint_status(static_cast<alw::BitmapProc*>(findComponent(slotName + "status")), used);
        showTeamButton(slot, used);
    }
}

// Back from the map page goes to the main menu without storing the selection.
void NewGameDialog::onBack() { perform_application_action(kStateGameMenu); }

void NewGameDialog::onNext() {
    // Stores the path and header before the level page is built from the record.
    storeSelection();
    post_page(new NewGameSettingsDialog(record_));
}

std::string NewGameDialog::getSelectedMapPath() const {
    // An index outside the list, as with an empty maps folder, yields an empty path.
    const int index = record_->selection.first;
    if (index < 0 || index >= static_cast<int>(record_->mapFiles.size()))
        return std::string();
    return "maps/" + record_->mapFiles[index];
}

// The selection is recorded first so that getSelectedMapPath reads the new index.
void NewGameDialog::selectMap(const std::pair<int, int>& selection) {
    record_->selection = selection;
    const std::string path = getSelectedMapPath();
    // With no path, the header, info widgets and minimap keep what they showed; only Next is
    // evaluated again.
    if (path.empty()) {
        updateNextButton();
        return;
    }
    {
        // The stream lives only in this block, so the file is closed before load_minimap_bitmap
        // opens it again.
        std::ifstream in(path, std::ios::binary);
        readMapHeader(in);
    }
    updateNextButton();
    const int index = selection.first;
    // Minimaps are cached in the record by list index, so revisiting a map skips the file, even on
    // a rebuilt page; minimapsDrawn_ counts only the misses.
    auto cached = record_->minimaps.find(index);
    if (cached == record_->minimaps.end()) {
        ++minimapsDrawn_;
        const alw::albitmap drawn = load_minimap_bitmap(path);
        alw::albitmap doubled;
        // A map without a minimap is cached as an empty bitmap as well, so it is not read again.
        // Doubling turns a 64x64 map into a 128x128 picture.
        if (!drawn.empty())
            doubled.reset(drawn.getScaledCopy(drawn.getWidth() * 2, drawn.getHeight() * 2));
        cached = record_->minimaps.emplace(index, doubled).first;
    }
    // The widget receives clone() of the cached bitmap, or nullptr for an empty one, while the
    // cache entry stays in the record.
    minimap_->setBitmap(cached->second.empty() ? nullptr : cached->second.clone());
}

void NewGameDialog::readMapHeader(std::istream& in) {
    MapHeaderValues values;
    // Any exception from the header reader is logged at Info level and leaves an empty value set,
    // so the page shows an incomplete header.
    try {
        load_map_header(in, values);
    } catch (const std::exception& fault) {
        ZUL_LOG_INFO("game::NewGameDialog::readMapHeader") << "no header: " << fault.what();
        values.clear();
    }
    const MapHeader read(values);
    // The map counts as the same when both headers are complete and their value 0 matches. In that
    // case the slot choices and teams come from the record instead of the freshly read header.
    const bool same = read.isComplete() && header_.isComplete() && read.getValue(0) == header_.getValue(0);
    header_ = read;
    if (same) {
        header_.selections = record_->mapHeader.selections;
        header_.teams = record_->mapHeader.teams;
    }
    // Refreshes every info widget from the new header.
    buildMapInfo(false);
}

void NewGameDialog::onPlayerSlotChanged(const std::string& name, int index) {
    // Slot changes are ignored while no complete header is shown.
    if (!header_.isComplete())
        return;
    int slot = -1;
    // Finds the slot whose key equals the combo's name; an unknown name leaves -1 and the change
    // is dropped.
    for (int i = 0; i < kMapPlayerSlotCount; ++i)
        if (name == map_header_key(kFirstPlayerSlotKey + i))
            slot = i;
    if (slot < 0)
        return;
    // A negative index keeps the stored choice, but the slot is still repainted from it.
    if (index >= 0)
        header_.selections[slot] = index;
    const auto slots = header_.getPlayerSlots();
    const auto found = slots.find(slot + 1);
    const bool used = found != slots.end() && found->second.used;
    paint_status(static_cast<alw::BitmapProc*>(findComponent(name + "status")), used);
    showTeamButton(slot, used);
    updateNextButton();
    // Each slot change is written into the record at once, not only on Next.
    storeSelection();
}

void NewGameDialog::onTeamClicked(alw::BitmapProc* button) {
    // The button's name is its slot's initial team, so that name's position in teamNames_ is the
    // slot index.
    const auto named = std::find(teamNames_.begin(), teamNames_.end(), button->getName());
    if (named == teamNames_.end())
        return;
    const int slot = static_cast<int>(named - teamNames_.begin());
    // A current team that is not in the list stops the click with no change.
    const auto current = std::find(teamNames_.begin(), teamNames_.end(), header_.teams[slot]);
    if (current == teamNames_.end())
        return;
    // Cycles to the next name and wraps from the last to the first: with names A, B and C, a slot
    // on C becomes A.
    const std::string next = std::next(current) == teamNames_.end() ? teamNames_.front() : *std::next(current);
    header_.teams[slot] = next;
    button->setBitmap(team_picture(next));
    button->updateToolTip(team_tooltip(next));
    // The new team lives only in header_ until storeSelection runs, for example on Next or on a
    // slot change.
    updateNextButton();
}

// An unused slot shows no picture and no tooltip; a used slot shows its current team.
void NewGameDialog::showTeamButton(int slot, bool used) {
    auto* button = static_cast<alw::BitmapProc*>(findComponent(teamNames_[slot]));
    if (button == nullptr)
        return;
    if (used) {
        button->setBitmap(team_picture(header_.teams[slot]));
        button->updateToolTip(team_tooltip(header_.teams[slot]));
    } else {
        button->setBitmap(nullptr);
        button->updateToolTip("");
    }
}

void NewGameDialog::updateNextButton() {
    // Next needs at least two used slots on at least two distinct teams, so three used slots all
    // on one team keep it disabled.
    std::set<std::string> teams;
    int used = 0;
    for (const auto& [slot, player] : header_.getPlayerSlots())
        if (player.used) {
            ++used;
            teams.insert(player.team);
        }
    if (auto* next = findComponent("Next"))
        next->setEnabled(used >= 2 && teams.size() >= 2);
}

// Copies the page's path and header, slot choices and teams included, into the record.
void NewGameDialog::storeSelection() {
    record_->mapFile = getSelectedMapPath();
    record_->mapHeader = header_;
}

// --- The level settings page ------------------------------------------------------------------

namespace {

// One row of the level page: its caption, its levelSettings key and its column's x. Rows left of
// kInfoPanelLeft form the left column.
struct LevelRow {
    const char* caption;
    int id;
    int x;
};

// Four rows sit on the left at x 30 and three on the right at x 520, one column on each side of
// the info panel.
const LevelRow level_rows[] = {
    {"Starting capital:", eNewGameSelId_Capital, 30},
    {"Starting Army:", eNewGameSelId_ArmyStrength, 30},
    {"Neutral creatures:", eNewGameSelId_Creatures, 30},
    {"Neutrals activity:", eNewGameSelId_NeutralsActivity, 30},
    {"Neutrals strength:", eNewGameSelId_NeutralsStrength, 520},
    {"Map resources:", eNewGameSelId_Resources, 520},
    {"Plants:", eNewGameSelId_Plants, 520},
};

const std::vector<std::string>& level_choices() {
    // Every level row offers the same three choices.
    static const std::vector<std::string> choices{"None", "Some", "A lot"};
    return choices;
}

// The info panel box spans x 160 to 470. Captions stop kCaptionGap short of the panel or of the
// 640-pixel board's edge.
constexpr int kInfoPanelLeft = 160;
constexpr int kBoardWidth = 640;
constexpr int kCaptionGap = 6;

// Returns the explanation stored for the id, or an empty text when the info texts have none.
std::string info_text(const NewGameSharedData& record, int id) {
    const auto found = record.infoTexts.find(id);
    return found != record.infoTexts.end() ? found->second : std::string();
}

}  // namespace

NewGameSettingsDialog::NewGameSettingsDialog(NewGameSharedData* record) : record_(record) {
    addBackground();
    addNavigationButtons("Next", "Back", "Quit", 1, 1, 0);
    const int brown = makecol(72, 32, 16);
    addComponent(new alw::StaticBoxProc(get_font_sylfaen15(), zul::Rect(kInfoPanelLeft, 45, 470, 345), "", brown, brown,
                                        nullptr));
    // The panel opens on the default text and changes whenever the mouse enters a row.
    info_ = new alw::StaticText(get_font_sylfaen15(), info_text(*record_, eNewGameSelId_DefaultText), alw::color_black,
                                zul::Point(165, 50), 295, 0, nullptr, nullptr);
    addComponent(info_);
    // Each column keeps its own next top, both starting at 30; a row goes 10 pixels below the
    // previous frame in its column.
    int y[2] = {30, 30};
    for (const LevelRow& row : level_rows) {
        int& top = y[row.x < kInfoPanelLeft ? 0 : 1];
        // Each list starts from the record's stored selection, so the choices survive leaving and
        // reopening the page.
        const Row made = addSettingRow(row.caption, row.x, top, level_choices(), record_->levelSettings[row.id]);
        rows_[row.id] = made;
        top = made.frame->y + made.frame->h + 10;
    }
    construct();
}

NewGameSettingsDialog::Row NewGameSettingsDialog::addSettingRow(const std::string& caption, int x, int y,
                                                                const std::vector<std::string>& choices,
                                                                const std::pair<int, int>& selection) {
    alw::Font* font = get_font_sylfaen15();
    // The list's frame starts under the caption: Allegro's text font's height, or the
    // caption's when that is higher.
    const int h = std::max(text_height(::font), font->getHeight());
    int widest = 0;
    for (const std::string& choice : choices)
        widest = std::max(widest, font->getTextWidth(choice));
    // Height of all the choices taken as one block of text.
    const int block = font->getTextBlockHeight(static_cast<int>(choices.size()), 0);
    Row row;
    row.caption = new alw::Label(font, caption, alw::color_black, zul::Point(x, y));
    // A caption keeps left of the explanation's frame, or inside the board.
    row.caption->setMaxWidth((x < kInfoPanelLeft ? kInfoPanelLeft : kBoardWidth) - kCaptionGap - x);
    addComponent(row.caption);
    // The list sits 4 pixels below the caption and is twice the widest choice plus margins wide;
    // the frame adds 4 pixels on each side.
    const zul::Rect listRect(x, y + h + 4, x + 2 * (widest + 8), y + h + 4 + block + 4);
    row.list = new alw::ListProc(font, listRect, choices, selection, nullptr,
                                 [](alw::AllegroDialogBase* dialog, alw::ListProc* list, bool entered) {
                                     static_cast<NewGameSettingsDialog*>(dialog)->onRowHover(list, entered);
                                     return D_O_K;
                                 },
                                 alw::WidgetColors(), false);
    const zul::Rect frameRect(listRect.x1 - 4, listRect.y1 - 4, listRect.x2 + 4, listRect.y2 + 4);
    row.frame = new alw::StaticBoxProc(font, frameRect, "", alw::color_black, alw::color_black, nullptr);
    addComponent(row.frame);
    addComponent(row.list);
    // The connector runs half the frame's height below the row's top.
    const int lineY = y + (frameRect.y2 - frameRect.y1) / 2;
    const int frameWidth = frameRect.x2 - frameRect.x1;
    // A left-column connector runs from the frame's right end to 12 pixels short of the panel. A
    // right-column one runs from the panel's right edge at 470 to 8 pixels short of the row, for
    // example 520 - 8 - 470 = 42 pixels.
    if (x < kInfoPanelLeft)
        row.connector = new alw::StaticLine(alw::color_black, zul::Point(x + frameWidth, lineY),
                                            kInfoPanelLeft - 12 - (x + frameWidth));
    else
        row.connector = new alw::StaticLine(alw::color_black, zul::Point(kInfoPanelLeft + 310, lineY),
                                            x - 8 - (kInfoPanelLeft + 310));
    addComponent(row.connector);
    return row;
}

void NewGameSettingsDialog::onRowHover(alw::ListProc* list, bool entered) {
    const int brown = makecol(72, 32, 16);
    // Finds the row that owns the hovered list; a list belonging to no row changes nothing.
    for (auto& [id, row] : rows_) {
        if (row.list != list)
            continue;
        // Entering a row shows its explanation, turns every frame and connector black, then makes
        // this row's pair brown. Leaving turns only this row's frame black.
        if (entered) {
            info_->setText(info_text(*record_, id), 295, 0);
            for (auto& [other, each] : rows_) {
                each.frame->setFgColor(alw::color_black);
                each.connector->setFgColor(alw::color_black);
            }
            row.frame->setFgColor(brown);
            row.connector->setFgColor(brown);
        } else {
            row.frame->setFgColor(alw::color_black);
        }
        return;
    }
}

void NewGameSettingsDialog::collectSettings() {
    // Reads every list back into levelSettings. Next and Back both call it, so the choices reach
    // the record whichever way the page is left.
    for (const auto& [id, row] : rows_)
        record_->levelSettings[id] = row.list->getSelection();
}

void NewGameSettingsDialog::onNext() {
    collectSettings();
    post_page(new NewGameSettingsDialog_2(record_));
}

void NewGameSettingsDialog::onBack() {
    collectSettings();
    post_page(new NewGameDialog(record_));
}

// --- The switches page ------------------------------------------------------------------------

namespace {

// A switch row holds its caption, the record's bool it flips, its top, whether its button can be
// used, its handler and its tooltip.
struct SwitchRow {
    const char* caption;
    bool NewGameSettings::*field;
    int y;
    bool enabled;
    void (NewGameSettingsDialog_2::*toggle)();
    const char* tooltip;
};

// The order of these rows fixes the indexes used by the toggle methods and by kTeamVictorySwitch.
const SwitchRow switch_rows[] = {
    {"Military Adviser:", &NewGameSettings::militaryAdviser, 50, false, &NewGameSettingsDialog_2::toggleMilitaryAdviser,
     "Military Adviser gives players an opportunity\nto ask for approximate battle result prior to engaging\nwith the "
     "enemy. (Attack targeted army while holding SHIFT key)"},
    {"Player Password:", &NewGameSettings::playerPassword, 90, true, &NewGameSettingsDialog_2::togglePlayerPassword,
     "Enables/disables password protected games, when each player\ncan make his turn only after entering valid "
     "password.\n(Useful in PBEM games)"},
    {"Quick Start:", &NewGameSettings::quickStart, 130, true, &NewGameSettingsDialog_2::toggleQuickStart,
     "Enables/disables Quick Start games. Quick Start makes games significantly faster,\nbecause otherwise each player "
     "will begin with capital city only.\n(Maps in Quorvane Project are designed for Quick Start by default)"},
    {"Global Quests:", &NewGameSettings::globalQuests, 170, false, &NewGameSettingsDialog_2::toggleGlobalQuests,
     "Enables/disables Global Quests. Global Quests are faction specific randomly\ngenerated goals that player may try "
     "to achieve to get various rewards.\n(Choose this option if you enjoy less predictive gameplay)"},
    {"Team Victory:", &NewGameSettings::teamVictory, 210, true, &NewGameSettingsDialog_2::toggleTeamVictory,
     "Enables/disables team victory. Alliances are formed at game start and\ncan not be broken later in game if this "
     "option is enabled.\nAllied players will try to achieve team victory or share defeat."},
};

// Must stay the index of the Team Victory row.
constexpr std::size_t kTeamVictorySwitch = 4;

void show_on_off(alw::Label* label, bool on) {
    label->setText(on ? "On" : "Off", on ? makecol(0, 160, 0) : makecol(255, 0, 0));
}

}  // namespace

NewGameSettingsDialog_2::NewGameSettingsDialog_2(NewGameSharedData* record) : record_(record) {
    addBackground();
    addNavigationButtons("Start!", "Back", "Quit", 1, 1, 0);
    alw::Font* font = get_font_sylfaen15();
    for (const SwitchRow& row : switch_rows) {
        Switch made;
        // A pointer to a member of NewGameSettings converts implicitly to a pointer to the same
        // member of the derived NewGameSharedData.
        made.field = row.field;
        // Each switch starts from the value already in the record.
        const bool on = record_->*row.field;
        made.button = new alw::ButtonProc<NewGameSettingsDialog_2>(font, alw::ButtonBase::ePlain, false, 1,
                                                                   zul::Point(50, row.y), this, row.toggle,
                                                                   switchCaption(on), row.caption, -1);
        made.caption = new alw::Label(font, row.caption, alw::color_black, zul::Point(140, row.y + 7));
        // A space after the caption: the colon's ink would touch the value's.
        made.value =
            new alw::Label(font, "", -1, zul::Point(140 + made.caption->w + font->getTextWidth(" "), row.y + 7));
        show_on_off(made.value, on);
        // Rows with enabled set to false still show their value, but their button is disabled.
        made.button->setEnabled(row.enabled);
        made.button->setToolTip(row.tooltip);
        addComponent(made.button);
        addComponent(made.caption);
        addComponent(made.value);
        switches_.push_back(made);
    }
    construct();
}

void NewGameSettingsDialog_2::toggleSwitch(std::size_t index) {
    // at() throws std::out_of_range for an index past the switches that were built.
    Switch& s = switches_.at(index);
    // Flips the record's field directly, so the record holds what the page shows.
    bool& value = record_->*s.field;
    value = !value;
    s.button->setCaption(switchCaption(value));
    // Once the caption has changed, restyles the button at its current position under its own
    // name.
    s.button->setStyle(1, zul::Point(s.button->x, s.button->y), s.button->getName());
    show_on_off(s.value, value);
}

void NewGameSettingsDialog_2::toggleMilitaryAdviser() { toggleSwitch(0); }
void NewGameSettingsDialog_2::togglePlayerPassword() { toggleSwitch(1); }
void NewGameSettingsDialog_2::toggleQuickStart() { toggleSwitch(2); }
void NewGameSettingsDialog_2::toggleGlobalQuests() { toggleSwitch(3); }
void NewGameSettingsDialog_2::toggleTeamVictory() { toggleSwitch(kTeamVictorySwitch); }

// A network game forces Team Victory on and disables its button; toggling only when it is off
// leaves it on either way.
void NewGameSettingsDialog_2::onInitPlayer() {
    if (!record_->isNetworkGame())
        return;
    if (!record_->teamVictory)
        toggleSwitch(kTeamVictorySwitch);
    switches_[kTeamVictorySwitch].button->setEnabled(false);
}

void NewGameSettingsDialog_2::onBack() {
    // A network game goes back to the main menu; a hotseat game goes back to the level page.
    if (record_->isNetworkGame())
        perform_application_action(kStateGameMenu);
    else
        post_page(new NewGameSettingsDialog(record_));
}

// Start! passes the whole record to new_game_start.
void NewGameSettingsDialog_2::onNext() { new_game_start(*record_); }

}  // namespace game
