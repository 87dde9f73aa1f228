/*
 * Builds the unit offer boards. Each constructor turns its source (units, an army, a production
 * event or raw ids) into one list of type ids, and the base fetches each kind's battle picture
 * once. Subclasses then add text lines above and below. bodyItems lays out the lines above, the
 * pictures (a single row or up to three grouped rows) and the lines below, and drawBody paints
 * exactly those items. Every constructor delegates to the id constructor, so the pictures are
 * fetched only after typeIds is filled.
 */
#include "play/unit_offer_dialogs.h"

#include <allegro.h>

#include <algorithm>

#include "alw/bitmap.h"
#include "alw/colors.h"
#include "alw/draw_bitmap.h"
#include "alw/font.h"
#include "app/game_fonts.h"
#include "army/army.h"
#include "army/unit.h"
#include "army/unit_lists.h"
#include "rules/race_data.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "sites/static_map_obj.h"
#include "sites/unit_produce_event.h"
#include "world/player.h"

namespace {

// The side of a picture cell, and the step between pictures in a row and between grouped rows.
constexpr int kCell = 40;
// A row of single pictures stops before this width (eight pictures).
constexpr int kRowWidth = 320;
// Rows of kinds drawn at most.
constexpr int kKindRows = 3;

std::vector<int> type_ids_of(const std::vector<Unit*>& units) {
    std::vector<int> ids;
    collect_unit_type_ids(units, ids);
    return ids;
}

// A null army gives no ids, so the board shows only its text lines.
std::vector<int> type_ids_of(const Army* army) {
    return army ? type_ids_of(army->getUnits()) : std::vector<int>();
}

// One id per template copied from the event, in the event's order.
std::vector<int> type_ids_of(const UnitProduceBaseEvent& event) {
    std::vector<UnitTemplate> templates;
    event.copyTemplatesTo(templates);
    std::vector<int> ids;
    ids.reserve(templates.size());
    for (const UnitTemplate& record : templates)
        ids.push_back(record.type);
    return ids;
}

}  // namespace

const char* unit_count_word(int count) {
    static const char* const kWords[] = {"one", "several", "pack", "lots", "army"};
    return kWords[size_class_of_count(count)];
}

// ---- Base

UnitDialogBase::UnitDialogBase(const std::string& title, std::vector<int> typeIds_, bool grouped_, BITMAP* canvas)
    : BoardYesNoDialogBase(title, canvas), typeIds(std::move(typeIds_)), grouped(grouped_) {
    // Runs in the body, after typeIds is initialised, so every delegating constructor gets its
    // pictures.
    fetchPictures();
}

UnitDialogBase::UnitDialogBase(const std::string& title, const std::vector<Unit*>& units, bool grouped_,
                               BITMAP* canvas)
    : UnitDialogBase(title, type_ids_of(units), grouped_, canvas) {}

UnitDialogBase::UnitDialogBase(const std::string& title, const Army* army, bool grouped_, BITMAP* canvas)
    : UnitDialogBase(title, type_ids_of(army), grouped_, canvas) {}

UnitDialogBase::UnitDialogBase(const std::string& title, const UnitProduceBaseEvent& event, bool grouped_,
                               BITMAP* canvas)
    : UnitDialogBase(title, type_ids_of(event), grouped_, canvas) {}

void UnitDialogBase::fetchPictures() {
    for (int type : typeIds) {
        // A repeated type is fetched once; a type with no template record is stored as null, and
        // hasPicture then rejects it.
        if (pictures_.count(type))
            continue;
        const UnitTemplate* record = unit_template_record(type);
        pictures_[type] = record ? record->getBattlePicture(true, false) : nullptr;
    }
}

std::vector<int> UnitDialogBase::kindsInOrder() const {
    std::vector<int> kinds = unit_types_by_count(typeIds);
    // The order unit_types_by_count returns, turned end to end.
    std::reverse(kinds.begin(), kinds.end());
    return kinds;
}

bool UnitDialogBase::hasPicture(int type) const {
    const auto found = pictures_.find(type);
    // A kind counts only with a stored, non-null, non-empty picture; drawBody relies on this when
    // it dereferences picture items.
    return found != pictures_.end() && found->second && !found->second->empty();
}

std::vector<UnitDialogBase::BodyItem> UnitDialogBase::bodyItems() const {
    std::vector<BodyItem> items;
    alw::Font* font = get_font_sylfaen15();
    // Text row height: the font's height plus 2, or 17 when the font is missing.
    const int line = (font ? font->getHeight() : 15) + 2;
    const int x0 = bodyOrigin.x;
    int y = bodyOrigin.y;
    const auto addLines = [&](const std::vector<std::string>& lines) {
        for (const std::string& text : lines) {
            // Empty lines take no room.
            if (text.empty())
                continue;
            items.push_back({-1, text, zul::Point(x0, y)});
            y += line;
        }
    };

    addLines(linesAbove);
    if (!grouped) {
        // Each id takes a 40-pixel cell even without a picture, leaving a gap. Ten ids draw at
        // offsets 0 to 280 and stop at 320, so at most eight are shown.
        int offset = 0;
        for (int type : typeIds) {
            if (offset >= kRowWidth)
                break;
            if (hasPicture(type))
                items.push_back({type, std::string(), zul::Point(x0 + offset, y)});
            offset += kCell;
        }
        // The lines below start 70 pixels lower whether or not any picture was drawn.
        y += 70;
    } else {
        const std::vector<int> kinds = kindsInOrder();
        const int rows = std::min(static_cast<int>(kinds.size()), kKindRows);
        for (int row = 0; row < rows; ++row) {
            const int type = kinds[static_cast<std::size_t>(row)];
            const int rowY = y + row * kCell;
            // A kind without a picture leaves its row blank but still counts toward the rows.
            if (!hasPicture(type))
                continue;
            const UnitTemplate* record = unit_template_record(type);
            // How many units share the kind: ids {5, 5, 7} give 2 for kind 5.
            const int count = static_cast<int>(std::count(typeIds.begin(), typeIds.end(), type));
            items.push_back({type, std::string(), zul::Point(x0, rowY)});
            // Name 45 pixels right of the cell and 5 down; the count word goes one text row under
            // it.
            items.push_back({-1, record ? record->typeName : std::string(), zul::Point(x0 + 45, rowY + 5)});
            items.push_back(
                {-1, std::string("(") + unit_count_word(count) + ")", zul::Point(x0 + 45, rowY + 5 + line)});
        }
        // The lines below follow the rows drawn.
        y += 30 + kCell * rows;
    }
    addLines(linesBelow);
    return items;
}

void UnitDialogBase::drawBody() {
    BITMAP* canvas = getCanvas();
    alw::Font* font = get_font_sylfaen15();
    if (!canvas || !font)
        return;
    for (const BodyItem& item : bodyItems()) {
        // Type -1 marks a text item.
        if (item.type < 0) {
            font->textout(item.text, canvas, item.at.x, item.at.y, alw::color_dark_gray, true);
            continue;
        }
        // Picture items exist only where hasPicture held, so at and get find a picture.
        BITMAP* picture = pictures_.at(item.type)->get();
        // A 30-pixel-wide picture is moved (40 - 30) / 2 = 5 pixels right; a picture wider than
        // the cell is not moved.
        const int dx = picture->w < kCell ? (kCell - picture->w) / 2 : 0;
        const int dy = picture->h < kCell ? (kCell - picture->h) / 2 : 0;
        alw::draw_bitmap(picture, canvas, item.at.x + dx, item.at.y + dy, true, -1);
    }
}

// ---- Joining

UnitsJoinDialog::UnitsJoinDialog(const std::string& title, const std::vector<Unit*>& units, bool grouped_,
                                 const std::string& who, const Unit* inspirer, BITMAP* canvas)
    : UnitDialogBase(title, units, grouped_, canvas) {
    // Called from the constructor, so this class's own addJoinTexts runs, never an override in a
    // further derived class.
    addJoinTexts(inspirer, who);
}

UnitsJoinDialog::UnitsJoinDialog(const std::string& title, std::vector<int> typeIds_, bool grouped_,
                                 const std::string& who, const Unit* inspirer, BITMAP* canvas)
    : UnitDialogBase(title, std::move(typeIds_), grouped_, canvas) {
    addJoinTexts(inspirer, who);
}

void UnitsJoinDialog::addJoinTexts(const Unit* inspirer, const std::string& who) {
    if (inspirer) {
        const Player* owner = PlayerUtil::getPlayerById(inspirer->owner);
        std::string name = inspirer->name;
        // An unnamed inspirer takes its race's name; without a race the line ends with the bare
        // prefix.
        if (name.empty())
            if (const RaceData* race = inspirer->getRace())
                name = race->name;
        linesAbove.push_back(std::string(owner && owner->isDark() ? "Affected by " : "Inspired by ") + name);
    }
    linesAbove.push_back(who + " want(s) to join!");
    linesBelow.push_back("Accept?");
}

// ---- The site's defenders, bandits, surrender

AttackInnerArmyDialog::AttackInnerArmyDialog(const StaticMapObj& site, bool grouped_, BITMAP* canvas)
    : UnitDialogBase("Attack the " + site.getTypeName() + "?", site.getArmy(), grouped_, canvas) {
    linesAbove.push_back("It is defended by");
}

BanditsJoinDialog::BanditsJoinDialog(const StaticMapObj& lair, int price, int upkeep, BITMAP* canvas)
    : UnitDialogBase("Bandits!", lair.getArmy(), true, canvas) {
    linesAbove.push_back("Bandits wish to join for " + std::to_string(price) + " gold + " + std::to_string(upkeep) +
                         " upkeep.");
    // This board's body starts 10 pixels further left.
    bodyOrigin.x -= 10;
}

SurrenderDialog::SurrenderDialog(const std::vector<Unit*>& units, const std::string& who, BITMAP* canvas)
    : UnitDialogBase("Surrender!", units, units.size() > 6, canvas) {
    linesAbove.push_back("Overwhelmed by your power");
    linesAbove.push_back(who + " wish(es) to surrender to your command!");
    removeCancelButton(false);
}

// ---- Hire

HireUnitsDialog::HireUnitsDialog(const std::string& title, const UnitProduceBaseEvent& event, bool grouped_,
                                 BITMAP* canvas)
    : UnitDialogBase(title, event, grouped_, canvas) {
    int mana = 0;
    int gold = 0;
    // A free event leaves both sums at zero.
    if (!event.free) {
        std::vector<UnitTemplate> templates;
        event.copyTemplatesTo(templates);
        for (const UnitTemplate& record : templates)
            (UnitProduceBaseEvent::paysInMana(record.race) ? mana : gold) += record.cost;
    }
    if (mana != 0)
        linesBelow.push_back("Accept for " + std::to_string(mana) + " mana?");
    if (gold != 0)
        linesBelow.push_back("Hire for " + std::to_string(gold) + " gold?");
    // Reached also when the costs sum to zero on a paid event.
    if (mana == 0 && gold == 0) {
        linesBelow.push_back("Hired for free...");
        removeCancelButton(true);
    }
}

void HireUnitsDialog::makeAnnouncement() {
    // Only the price lines go; the lines above stay.
    linesBelow.clear();
    removeCancelButton(true);
}
