/*
 * Sets the deed counters directly and registers deeds through DeedsRegistrator, whose four deed
 * methods each hand one counter and its user message to apply.
 */
#include "world/reputation.h"

#include "app/common/services.h"
#include "app/common/user_messages.h"
#include "world/player.h"

void Reputation::setDeeds(std::int32_t good, std::int32_t evil, std::int32_t noble,
                          std::int32_t mean) {
    goodDeeds_ = good;
    evilDeeds_ = evil;
    nobleDeeds_ = noble;
    meanDeeds_ = mean;
}

std::shared_ptr<DeedsRegistrator> Reputation::makeDeedsRegistrator() {
    return std::make_shared<DeedsRegistrator>(*this);
}

void DeedsRegistrator::goodDeed() { apply(reputation_->goodDeeds_, eMsg_GoodDeed); }
void DeedsRegistrator::evilDeed() { apply(reputation_->evilDeeds_, eMsg_EvilDeed); }
void DeedsRegistrator::nobleDeed() { apply(reputation_->nobleDeeds_, eMsg_NobleDeed); }
void DeedsRegistrator::meanDeed() { apply(reputation_->meanDeeds_, eMsg_MeanDeed); }

// The listeners told are the copy taken when the registrator was made, so listeners added later
// are not told; the message shows only when the current player owns this reputation.
void DeedsRegistrator::apply(std::int32_t& counter, int message_id) {
    counter += amount_;
    if (current_player && &current_player->getReputation() == reputation_)
        qvx::display().showUserMessage(message_id);
    for (ReputationChangeListener* listener : listeners_)
        listener->onReputationChange(*reputation_);
}
