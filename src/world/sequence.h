// Turn sequences: small counters that say, turn after turn, whether something happens now.
// Players keep two chance sequences (heroes and mercenaries emerging); sites keep theirs by
// value in their sequence maps. All of them are saved with their owner.
#ifndef QV_WORLD_SEQUENCE_H
#define QV_WORLD_SEQUENCE_H

#include <cstdint>

namespace qvx {

class Sequence {
public:
    virtual ~Sequence() = default;
    // Advances one turn; true when the event happens this turn. The base never fires.
    virtual bool next() { return false; }
    // Starts the sequence over. The base has nothing to reset.
    virtual void reset() {}
};

// A chance in percent that grows by its increment each turn the event does not happen, up to a
// maximum, and falls back to its initial value when it does. A bonus adds to the next roll only;
// a roll that fails carries it into the grown chance.
class ByChanceSequence : public Sequence {
public:
    ByChanceSequence() = default;
    ByChanceSequence(std::int32_t initial_chance, std::int32_t increment, std::int32_t max_chance)
        : initialChance_(initial_chance),
          increment_(increment),
          chance_(initial_chance),
          maxChance_(max_chance) {}

    // Rolls 0..99 against chance + bonus (the bonus is used up). A hit resets the sequence and
    // answers true; a miss sets chance = min(chance + bonus + increment, maximum).
    bool next() override;
    // chance = initial chance, bonus = 0.
    void reset() override;

    std::int32_t getInitialChance() const { return initialChance_; }
    std::int32_t getIncrement() const { return increment_; }
    std::int32_t getChance() const { return chance_; }
    std::int32_t getMaxChance() const { return maxChance_; }
    std::int32_t getBonus() const { return bonus_; }
    void setInitialChance(std::int32_t value) { initialChance_ = value; }
    void setIncrement(std::int32_t value) { increment_ = value; }
    void setChance(std::int32_t value) { chance_ = value; }
    void setMaxChance(std::int32_t value) { maxChance_ = value; }
    void setBonus(std::int32_t value) { bonus_ = value; }

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    // Saved in this order.
    std::int32_t initialChance_ = 0;
    std::int32_t increment_ = 0;
    std::int32_t chance_ = 0;
    std::int32_t maxChance_ = 100;
    std::int32_t bonus_ = 0;
};

// An event that happens once in every window of `period` turns: on the window's last turn, or
// on a random turn of it when randomized. A period below 1 never fires.
class PerTurnsSequence : public Sequence {
public:
    PerTurnsSequence() = default;
    PerTurnsSequence(std::int32_t period, bool randomized) : period_(period), randomized_(randomized) {}

    // One turn on: a new window opens when the last one is used up (its firing turn drawn
    // then); true on the window's firing turn.
    bool next() override;
    // The next call opens a new window.
    void reset() override { counter_ = 1; }

    std::int32_t getPeriod() const { return period_; }
    bool isRandomized() const { return randomized_; }
    std::int32_t getCounter() const { return counter_; }
    std::int32_t getCountdown() const { return countdown_; }
    void setPeriod(std::int32_t value) { period_ = value; }
    void setRandomized(bool value) { randomized_ = value; }
    void setCounter(std::int32_t value) { counter_ = value; }
    void setCountdown(std::int32_t value) { countdown_ = value; }

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    // Saved as period, counter, countdown, randomized.
    std::int32_t period_ = 0;
    bool randomized_ = false;
    std::int32_t counter_ = 0;    // turns left in the window
    std::int32_t countdown_ = 0;  // turns left until the window's event
};

}  // namespace qvx

#endif
