/*
 * Turns the engine's unit offers and questions into modal dialogs on the double buffer. Each
 * production offer builds its event on the stack, checks that it can make and fully pay for
 * something, centres the view on the site and asks through a HireUnitsDialog. It runs the event
 * only when the answer is yes, except for the halfling offer, which leaves that to its caller, and
 * the resurrection, which runs regardless. The hero, free hero and mercenary offers first check
 * the game's "emerge" event setting; the other offers do not.
 */
#include "play/offer_launchers.h"

#include <algorithm>

#include "alw/double_buffer.h"
#include "app/common/turn_services.h"
#include "play/dialog_runner.h"
#include "play/unit_offer_dialogs.h"
#include "rules/rule_tables.h"
#include "rules/unit_template.h"
#include "sites/basic_sites.h"
#include "sites/city.h"
#include "sites/leader_events.h"
#include "sites/portal.h"
#include "sites/production_events.h"
#include "world/game_play_settings.h"
#include "world/player.h"
#include "zul/random.h"

namespace {

// Every dialog in this file draws onto the shared double buffer rather than straight to the
// screen.
BITMAP* back_buffer() { return alw::DoubleBuffer::getBuffer(); }

// The two units a castle's emerging unit is drawn from: a knight (odd draw) or the other.
constexpr int kKnightTemplate = 0;
constexpr int kOtherTemplate = 69;

// Only offer_hero, offer_free_hero and offer_mercenaries consult this setting.
bool emerging_allowed() { return qvx::GamePlaySettings::instance.events.emerge; }

// A percent roll.
int percent_roll() { return zul::rand15() % 100; }

}  // namespace

bool show_units_join_dialog(const qvx::UnitsJoinQuestion& question) {
    // With no units in the question, the dialog is built from the unit types instead.
    UnitsJoinDialog* dialog =
        question.units.empty()
            ? new UnitsJoinDialog(question.title, question.unitTypes, question.grouped, question.who,
                                  question.inspirer, back_buffer())
            : new UnitsJoinDialog(question.title, question.units, question.grouped, question.who, question.inspirer,
                                  back_buffer());
    // Runs the dialog modally and returns its answer.
    return launch_question_dialog(dialog);
}

bool show_attack_inner_army_dialog(StaticMapObj& site, bool grouped) {
    return launch_question_dialog(new AttackInnerArmyDialog(site, grouped, back_buffer()));
}

bool show_bandits_join_dialog(StaticMapObj& lair, int price, int upkeep) {
    return launch_question_dialog(new BanditsJoinDialog(lair, price, upkeep, back_buffer()));
}

bool show_surrender_dialog(const std::string& who, const std::vector<Unit*>& units) {
    return launch_question_dialog(new SurrenderDialog(units, who, back_buffer()));
}

// The steps are: check the event, centre the view, ask, then execute. The event runs only after a
// yes, so a refused or never-shown offer costs nothing.
bool launch_hire_units_dialog(StaticMapObj* site, UnitProduceBaseEvent& event, const std::string& title,
                              bool grouped) {
    // The dialog shows the price of every unit; an offer the player cannot pay whole is not
    // made (the run would hire only the units the purse covers, for less than was shown).
    if (!event.isProducible() || !event.canPayInFull())
        return false;
    // A null site leaves the view where it is.
    if (site)
        qvx::centre_view_for_board(site->x, site->y);
    if (!launch_question_dialog(new HireUnitsDialog(title, event, grouped, back_buffer())))
        return false;
    event.execute(false);
    return true;
}

// The owner's good-name score is good minus evil plus noble minus mean deeds. Two independent
// percent rolls use it. The first decides whether the hero is good, capped at 100. The second
// decides whether the hero is free, capped at 90. With score 30, a roll of 12 makes the hero good,
// and a later roll of 45 misses the free chance, so the paid offer follows.
void offer_hero(City& city) {
    if (!emerging_allowed())
        return;
    // An unknown owner leaves the score at 0.
    const Player* owner = PlayerUtil::getPlayerById(city.owner);
    int score = 0;
    if (owner) {
        const Reputation& deeds = owner->getReputation();
        score = deeds.getGoodDeeds() - deeds.getEvilDeeds() + deeds.getNobleDeeds() - deeds.getMeanDeeds();
    }
    const bool good = percent_roll() < std::min(score, 100);
    // A hit here hands over to the free-hero offer, keeping the good/evil result already drawn.
    if (percent_roll() < std::min(score, 90)) {
        offer_free_hero(city, good);
        return;
    }
    HeroEmergeEvent event(&city, good ? 1 : 0);
    launch_hire_units_dialog(&city, event, "A Hero emerges!", false);
}

void offer_free_hero(City& city, bool good) {
    if (!emerging_allowed())
        return;
    FreeHeroEmergeEvent event(&city, good ? 1 : 0);
    launch_hire_units_dialog(&city, event, "A Hero emerges!", false);
}

void offer_mercenaries(City& city) {
    if (!emerging_allowed())
        return;
    MercinariesEmergeEvent event(&city);
    launch_hire_units_dialog(&city, event, "Mercenaries emerge!", false);
}

// An odd draw picks the knight template; an even draw picks the other one. The same flag tells the
// event which unit to make.
void offer_knight_or_unit(City& city) {
    const bool knight = (zul::rand15() & 1) != 0;
    const UnitTemplate* record = unit_template_record(knight ? kKnightTemplate : kOtherTemplate);
    KnightEmergeEvent event(&city, knight);
    // Without a template record, the title falls back to "A unit emerges!".
    launch_hire_units_dialog(&city, event, (record ? record->typeName : std::string("A unit")) + " emerges!", false);
}

void offer_elder(City& city) {
    DwarvenElderEvent event(&city);
    launch_hire_units_dialog(&city, event, "Elder has been elected!", false);
}

// Unlike launch_hire_units_dialog, this never executes the event; a true result tells the caller
// to run it. The view is always centred on the home.
bool offer_halflings_for_hire(HalflingHome& home, UnitProduceBaseEvent& event) {
    if (!event.isProducible() || !event.canPayInFull())
        return false;
    qvx::centre_view_for_board(home.x, home.y);
    return launch_question_dialog(new HireUnitsDialog("Halflings!", event, false, back_buffer()));
}

void offer_portal_knight(Portal& portal) {
    DarkKnightEmergeEvent event(&portal);
    launch_hire_units_dialog(&portal, event, "Dark Knight emerges!", false);
}

void offer_creatures(Portal& portal, UnitProduceBaseEvent& event) {
    launch_hire_units_dialog(&portal, event, "Creatures emerge!", true);
}

void offer_dark_lord() {
    // Without a current player, neither dark-lord offer shows anything.
    if (!current_player)
        return;
    DarkLordEmergeEvent event(current_player);
    // A player without a capital leaves the view where it is.
    launch_hire_units_dialog(current_player->getCapital(), event, "Grim Steward emerges!", false);
}

// Neither producibility nor payment is checked here. The dialog only announces, its answer is
// ignored, and the event executes once the dialog ends.
void offer_resurrected_dark_lord(City* capital) {
    if (!current_player)
        return;
    if (capital)
        qvx::centre_view_for_board(capital->x, capital->y);
    DarkLordRessurectEvent event(current_player);
    auto* dialog = new HireUnitsDialog("Grim Steward has been resurrected!", event, false, back_buffer());
    dialog->makeAnnouncement();
    launch_question_dialog(dialog);
    event.execute(false);
}
