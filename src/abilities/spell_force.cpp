// The spells' start-up objects, the handler and the spell force.
#include "abilities/spell_force.h"

#include "abilities/spell.h"
#include "abilities/spell_book.h"
#include "abilities/spell_event.h"
#include "abilities/spells.h"
#include "world/game_state.h"
#include "zul/log.h"

namespace qvx {

namespace {

// Everything the spells make at start-up, in the order in which it must be made: the
// prototypes, the no-click point, the spell force, the books (which point at the prototypes)
// and the library (which points at the books). Built on first use, destroyed at exit.
struct SpellModule {
    SpellPrototypes prototypes;
    zul::Point noClick{-1, -1};
    SpellForce force;
    BlackSpellBook black{prototypes};
    WhiteSpellBook white{prototypes};
    PegasusSpellBook pegasus{prototypes};
    BookOfDarkMagic darkMagic{prototypes};
    BookOfGrimSteward grimSteward{prototypes};
    LichSpellBook lich{prototypes};
    NecromancerSpellBook necromancer{prototypes};
    DwarvenShamanSpellBook dwarvenShaman{prototypes};
    SpellBookLibrary library;

    SpellModule() {
        for (SpellBook* book : std::initializer_list<SpellBook*>{
                 &black, &white, &pegasus, &darkMagic, &grimSteward, &lich, &necromancer,
                 &dwarvenShaman})
            library.insert(*book);
    }
};

SpellModule& spell_module() {
    static SpellModule module;
    return module;
}

// A waiting spell belongs to its game: nothing of one game may act in the next.
// (A load keeps the waiting spells aside in a plain manager: a new spell force would become
// the one the spell books post to.)
const GameStateReset spell_force_reset(
    GameStage::kQueues, "qvx::spell_force", [] { clear_spell_events(); },
    []() -> std::function<void()> {
        auto kept = std::make_shared<zul::EventManager<zul::Event, GlobalMagicHandler>>("kept spells");
        kept->swapEvents(spell_force());
        return [kept] { spell_force().swapEvents(*kept); };
    });

}  // namespace

SpellPrototypes& spell_prototypes() { return spell_module().prototypes; }
SpellForce& spell_force() { return spell_module().force; }
const zul::Point& no_click_point() { return spell_module().noClick; }

void clear_spell_events() { spell_force().deleteAllEvents(); }

SpellBook* SpellBookLibrary::find(int serial) {
    const auto& books = spell_module().library.books_;
    const auto it = books.find(serial);
    if (it != books.end())
        return it->second;
    ZUL_LOG_INFO("qvx::SpellBookLibrary::find") << "ERROR: SpellBookLibrary::find - unknown value!";
    ZUL_LOG_INFO("qvx::SpellBookLibrary::find") << "serial = " << serial;
    return nullptr;
}

// ---- Handler --------------------------------------------------------------------------------

GlobalMagicHandler::GlobalMagicHandler() : GlobalMagicHandler(no_click_point()) {}

GlobalMagicHandler::GlobalMagicHandler(const zul::Point& cell)
    : zul::EventHandler(eProcessRunning), target(cell) {}

void GlobalMagicHandler::onProcessReady(zul::Event* event) {
    const char* const function = "qvx::GlobalMagicHandler::onProcessReady";
    if (!event->isRunning()) {
        ZUL_LOG_INFO(function) << "Event is not ready";
        return;
    }
    ZUL_LOG_INFO(function) << "Event is ready";
    auto* spellEvent = dynamic_cast<GlobalSpellEvent*>(event);
    if (spellEvent == nullptr) {
        // Only spell events are posted here; anything else just runs.
        EventHandler::processEvent(event);
        return;
    }
    event->setBusy(true);
    if (spellEvent->getInteractive().waitsForClick == 0) {
        ZUL_LOG_INFO(function) << "handleMouseClick== false";
        spellEvent->doAction();
    } else {
        ZUL_LOG_INFO(function) << "gevt->getInteractive().waitsForClick";
        ZUL_LOG_INFO(function) << spellEvent->spell->getName();
        if (handleMouseClick(*spellEvent)) {
            ZUL_LOG_INFO(function) << "handleMouseClick== true";
            if (spellEvent->isTargetInRange()) {
                spellEvent->doAction();
                done = true;
            } else {
                spellEvent->setState(zul::Event::eProcessed);
            }
        }
    }
    event->setBusy(false);
}

bool GlobalMagicHandler::handleMouseClick(GlobalSpellEvent& event) {
    const char* const function = "qvx::GlobalMagicHandler::handleMouseClick";
    const zul::Point& none = no_click_point();
    ZUL_LOG_INFO(function) << "noClick x,y=" << none.x << "," << none.y;
    ZUL_LOG_INFO(function) << "click x,y=" << target.x << "," << target.y;
    if (target == none)
        return false;
    ZUL_LOG_INFO(function) << "Setting click!";
    event.target = target;
    return true;
}

// ---- Spell force ----------------------------------------------------------------------------

SpellForce::SpellForce() : zul::EventManager<zul::Event, GlobalMagicHandler>("SpellForceManager") {
    zul::EventPoster<SpellForce>::setManager(this);
}

SpellForce::~SpellForce() {
    if (zul::EventPoster<SpellForce>::getManager() == this)
        zul::EventPoster<SpellForce>::setManager(nullptr);
}

}  // namespace qvx
