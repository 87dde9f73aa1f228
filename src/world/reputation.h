// A player's reputation: four deed counters, and the listeners told of every change (the player
// itself, which turns its reputation into the chance of heroes emerging).
#ifndef QV_WORLD_REPUTATION_H
#define QV_WORLD_REPUTATION_H

#include <cstdint>
#include <memory>
#include <vector>

class Reputation;

class ReputationChangeListener {
public:
    virtual void onReputationChange(Reputation& reputation) = 0;

protected:
    ~ReputationChangeListener() = default;
};

class DeedsRegistrator;

class Reputation {
public:
    std::int32_t getGoodDeeds() const { return goodDeeds_; }
    std::int32_t getEvilDeeds() const { return evilDeeds_; }
    std::int32_t getNobleDeeds() const { return nobleDeeds_; }
    std::int32_t getMeanDeeds() const { return meanDeeds_; }
    // Direct writes (loading a game, set-ups); they tell no listener.
    void setDeeds(std::int32_t good, std::int32_t evil, std::int32_t noble, std::int32_t mean);

    void addListener(ReputationChangeListener* listener) { listeners_.push_back(listener); }
    const std::vector<ReputationChangeListener*>& getListeners() const { return listeners_; }

    // A registrator of deeds for this reputation, with the deed amount 10; the caller may set
    // another amount before registering a deed.
    std::shared_ptr<DeedsRegistrator> makeDeedsRegistrator();

    // The saved fields (world/world_archive.h).
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

private:
    friend class DeedsRegistrator;

    // Saved in this order; the listeners are not saved.
    std::int32_t goodDeeds_ = 0;
    std::int32_t evilDeeds_ = 0;
    std::int32_t nobleDeeds_ = 0;
    std::int32_t meanDeeds_ = 0;
    std::vector<ReputationChangeListener*> listeners_;
};

// Registers deeds in one reputation: adds the amount to a counter, shows the matching user
// message when the reputation is the current player's, and tells the listeners it was made with.
class DeedsRegistrator {
public:
    static constexpr std::int32_t kDefaultAmount = 10;

    explicit DeedsRegistrator(Reputation& reputation)
        : reputation_(&reputation), listeners_(reputation.getListeners()) {}

    std::int32_t getAmount() const { return amount_; }
    void setAmount(std::int32_t amount) { amount_ = amount; }

    void goodDeed();
    void evilDeed();
    void nobleDeed();
    void meanDeed();

private:
    void apply(std::int32_t& counter, int message_id);

    Reputation* reputation_;
    std::vector<ReputationChangeListener*> listeners_;
    std::int32_t amount_ = kDefaultAmount;
};

#endif
