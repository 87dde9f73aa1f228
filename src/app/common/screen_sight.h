// What the screen shows of the map: one viewer's sight. In his own turn that is the cells'
// fog; in the computers' and the neutral player's turns of a game with one human it is his
// sight alone, reckoned apart from the cells, whose fog belongs to the turn's own reckoning (a
// computer's scan of its surroundings, stealth against it). The map view, the minimap and the
// map's hover box read the sight from here, so no frame, board, walk or pop-up can draw another
// side's fog, whatever the cells hold when it is drawn.
#ifndef QV_APP_COMMON_SCREEN_SIGHT_H
#define QV_APP_COMMON_SCREEN_SIGHT_H

#include <cstdint>
#include <functional>
#include <vector>

class MapObj;
class Player;
class MapPos;

namespace qvx {

// One player's sight of the map: the seen level of each cell and what stands there that he
// sees, stealth reckoned against him.
class Sight {
public:
    Sight() = default;
    // levels: one per cell of the grid, row by row; null reads the cells' own fog.
    Sight(const Player* viewer, const std::int32_t* levels) : viewer_(viewer), levels_(levels) {}

    // Whose sight it is (null: nobody's, the cells' fog against nobody).
    const Player* viewer() const { return viewer_; }
    // The cell's seen level (0: never seen).
    int level(const MapPos& cell) const;
    // The object where it stands.
    bool shows(const MapObj& object) const;
    // The object in one of its cells (a site's).
    bool shows(const MapObj& object, const MapPos& cell) const;

private:
    const Player* viewer_ = nullptr;
    const std::int32_t* levels_ = nullptr;
};

// The player's sight as update_fog_of_war gives it, reckoned into `levels` (resized to the
// grid): the cells' fog is not touched.
Sight sight_apart(Player* viewer, std::vector<std::int32_t>& levels);

// The drawings that read the screen's sight.
enum class SightReader { kMapView, kMinimap, kHoverBox };

// The screen viewer's sight (screen_viewer) for a drawing, asked once before it reads a cell:
// the cells' own fog when the turn is his (or nobody's sight is owed), else his reckoned apart.
Sight drawn_sight(SightReader reader);

// One frame of the play screen: its drawings share one reckoning of the sight. A frame drawn
// inside another keeps the outer one's.
class SightForTheFrame {
public:
    SightForTheFrame();
    ~SightForTheFrame();
    SightForTheFrame(const SightForTheFrame&) = delete;
    SightForTheFrame& operator=(const SightForTheFrame&) = delete;
};

// Told of every sight given to a drawing (tests); an empty function stops it.
using SightObserver = std::function<void(SightReader, const Sight&)>;
void observe_drawn_sight(SightObserver observer);

}  // namespace qvx

#endif
