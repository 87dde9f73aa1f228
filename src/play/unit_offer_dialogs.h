// The play screen's unit offers: a 320 x 240 question board that shows the units offered (to
// join, for hire, surrendering, or defending a site the player is about to attack), either one
// picture a unit in a row or, grouped, a row a kind with its name and a word for how many.
// Nothing here changes the game: the caller acts on the answer.
#ifndef QV_PLAY_UNIT_OFFER_DIALOGS_H
#define QV_PLAY_UNIT_OFFER_DIALOGS_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "play/board_dialogs.h"

namespace alw {
class albitmap;
}
class Army;
class StaticMapObj;
class Unit;
class UnitProduceBaseEvent;

// "one", "several", "pack", "lots" or "army" by the number of units of a kind.
const char* unit_count_word(int count);

class UnitDialogBase : public BoardYesNoDialogBase {
public:
    UnitDialogBase(const std::string& title, const std::vector<Unit*>& units, bool grouped, BITMAP* canvas);
    UnitDialogBase(const std::string& title, const Army* army, bool grouped, BITMAP* canvas);
    UnitDialogBase(const std::string& title, const UnitProduceBaseEvent& event, bool grouped, BITMAP* canvas);
    // Unit type ids given directly (one a unit).
    UnitDialogBase(const std::string& title, std::vector<int> typeIds, bool grouped, BITMAP* canvas);

    // What the body shows, in drawing order: a unit picture (type >= 0, its 40 x 40 cell's
    // corner) or a line of text (type -1, its top-left corner), in screen pixels. A kind
    // without a picture shows nothing.
    struct BodyItem {
        int type;
        std::string text;
        zul::Point at;
    };
    std::vector<BodyItem> bodyItems() const;
    // The body items on the canvas: pictures centred in their cells, text in Sylfaen 15.
    void drawBody() override;

    const std::vector<int>& getTypeIds() const { return typeIds; }
    const std::vector<std::string>& getLinesAbove() const { return linesAbove; }
    const std::vector<std::string>& getLinesBelow() const { return linesBelow; }
    // The kinds in the order the grouped board draws them: most units first, then the higher
    // type id.
    std::vector<int> kindsInOrder() const;

protected:
    std::vector<int> typeIds;
    std::vector<std::string> linesAbove;
    std::vector<std::string> linesBelow;
    bool grouped = false;

private:
    // Each kind's front battle picture, fetched once (null: none).
    void fetchPictures();
    bool hasPicture(int type) const;

    std::map<int, std::shared_ptr<alw::albitmap>> pictures_;
};

// Units that want to join: "Inspired by <name>" (or "Affected by", for the dark side) when a
// unit inspired them, who + " want(s) to join!", and "Accept?" under them.
class UnitsJoinDialog : public UnitDialogBase {
public:
    UnitsJoinDialog(const std::string& title, const std::vector<Unit*>& units, bool grouped, const std::string& who,
                    const Unit* inspirer, BITMAP* canvas);
    UnitsJoinDialog(const std::string& title, std::vector<int> typeIds, bool grouped, const std::string& who,
                    const Unit* inspirer, BITMAP* canvas);
    virtual void addJoinTexts(const Unit* inspirer, const std::string& who);
};

// "Attack the <site type>?" with the army inside the site.
class AttackInnerArmyDialog : public UnitDialogBase {
public:
    AttackInnerArmyDialog(const StaticMapObj& site, bool grouped, BITMAP* canvas);
};

// "Bandits!": the lair's band, grouped, for its price and upkeep.
class BanditsJoinDialog : public UnitDialogBase {
public:
    BanditsJoinDialog(const StaticMapObj& lair, int price, int upkeep, BITMAP* canvas);
};

// "Surrender!": the units (grouped over six), acknowledged with "Ok" alone.
class SurrenderDialog : public UnitDialogBase {
public:
    SurrenderDialog(const std::vector<Unit*>& units, const std::string& who, BITMAP* canvas);
};

// The units a production event offers, with their price in mana and gold; a free offer is
// only acknowledged ("Hired for free...").
class HireUnitsDialog : public UnitDialogBase {
public:
    HireUnitsDialog(const std::string& title, const UnitProduceBaseEvent& event, bool grouped, BITMAP* canvas);
    // No price line and "Ok" alone: the offer only informs.
    void makeAnnouncement();
};

#endif
