/*
 * Steps the chance and per-turns sequences one turn at a time.
 */
#include "world/sequence.h"

#include <algorithm>

#include "zul/random.h"

namespace qvx {

bool ByChanceSequence::next() {
    const std::int32_t chance = chance_ + bonus_;
    bonus_ = 0;
    if (zul::random_range(0, 99) < chance) {
        reset();
        return true;
    }
    chance_ = std::min(chance + increment_, maxChance_);
    return false;
}

void ByChanceSequence::reset() {
    chance_ = initialChance_;
    bonus_ = 0;
}

bool PerTurnsSequence::next() {
    if (period_ < 1)
        return false;
    if (--counter_ < 1) {
        counter_ = period_;
        // A randomized window fires on one of its calls 1 to period; unrandomized with period 3, a
        // fresh window fires on its third call.
        countdown_ = randomized_ ? zul::rand15() % period_ + 1 : period_;
    }
    return --countdown_ == 0;
}

}  // namespace qvx
