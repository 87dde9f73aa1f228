// The running mission of a campaign game: its objectives, welcomes, phases and id counters.
// Held by the per-game data (game::QuorvaneLogic) and saved with it, after the hook tracker.
//
// Today the record is empty: a game that is not a campaign game keeps a cleared campaign. The
// campaign's own fields, their saving and the listeners restored after a load come with the
// campaigns (they add their fields to serialize below, in the saved order).
#ifndef QV_CAMPAIGN_CAMPAIGN_H
#define QV_CAMPAIGN_CAMPAIGN_H

namespace qvx {
namespace campaign {

class Campaign {
public:
    // Back to the campaign of a game that is no campaign game.
    void clear() {}

    // The saved fields, in order (none yet).
    template <class Archive>
    void serialize(Archive& /*ar*/, const unsigned int /*version*/) {}
};

}  // namespace campaign
}  // namespace qvx

#endif
