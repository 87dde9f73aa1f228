/*
 * Keeps the global message list behind the messanger pointer and feeds it. Msg::post logs every
 * text and adds a marked entry only for a human player outside a computer turn. Messanger::update
 * runs once per frame: it marks the first kShownCount entries shown, ticks every entry and erases
 * those whose text has faded. Entries age only after being marked shown, so lines past the first
 * twenty wait unchanged until earlier ones are erased. A state reset empties the list, and the
 * set-aside hook moves its entries out and returns a closure that swaps them back.
 */
#include "world/message_log.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "ai/army_moves.h"
#include "world/game_state.h"
#include "world/player.h"
#include "zul/log.h"

qvx::Messanger* messanger = nullptr;

namespace {
// The list lives for the run; its messages belong to the game.
const qvx::GameStateReset messanger_reset(
    qvx::GameStage::kQueues, "messanger",
    [] {
        if (messanger != nullptr)
            messanger->clear();
    },
    []() -> std::function<void()> {
        if (messanger == nullptr)
            return [] {};
        // The live list is left empty. The closure holds the kept entries through a shared pointer
        // and swaps them back only if a list still exists by then.
        auto kept = std::make_shared<qvx::Messanger>();
        kept->swap(*messanger);
        return [kept] {
            if (messanger != nullptr)
                messanger->swap(*kept);
        };
    });
}  // namespace

void create_messanger() {
    if (messanger == nullptr)
        messanger = new qvx::Messanger();
}

void destroy_messanger() {
    delete messanger;
    messanger = nullptr;
}

namespace qvx {

void Msg::post(const std::string& text) {
    if (messanger != nullptr && current_player != nullptr && !current_player->isComputer() && !ai_busy)
        messanger->add(MessageEntry("[New] ", text, message_colour));
    ZUL_LOG_INFO("qvx::Msg::post") << text;
}

MessageEntry::MessageEntry(const std::string& prefixText, const std::string& lineText,
                           std::int32_t lineColour)
    : colour(lineColour), text(lineText), prefix(prefixText) {}

void MessageEntry::tick() {
    if (!shown)
        return;
    // Both holds count down on each tick once the entry is shown, and each part fades by kFadeStep
    // only after its hold drops below 1. Traced: the marker starts fading on tick 120 and the text
    // on tick 300. The text reaches 0 on tick 339, after 40 steps of 5 from 200, and isFaded then
    // turns true.
    --textHold;
    --prefixHold;
    if (prefixHold < 1 && prefixOpacity > 0)
        prefixOpacity -= kFadeStep;
    if (textHold < 1 && textOpacity > 0)
        textOpacity -= kFadeStep;
}

Messanger::~Messanger() = default;

void Messanger::update() {
    // shown is never cleared, so a marked entry keeps ageing. As faded entries are erased, later
    // entries move into the first kShownCount and start ageing.
    const std::size_t shown = std::min(entries_.size(), kShownCount);
    for (std::size_t i = 0; i < shown; ++i)
        entries_[i].shown = true;
    for (MessageEntry& entry : entries_)
        entry.tick();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const MessageEntry& entry) { return entry.isFaded(); }),
                   entries_.end());
}

}  // namespace qvx
