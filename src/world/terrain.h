// The eight kinds of ground. Every terrain class has exactly one object, alive for the whole
// run; a map cell reaches its terrain through MapPos::getTerrain.
#ifndef QV_WORLD_TERRAIN_H
#define QV_WORLD_TERRAIN_H

#include <cstdint>
#include <string>
#include <vector>

#include "rules/skill_enums.h"
#include "world/move_cost.h"
#include "zul/has_static_instance.h"

class InfoTable;
class Unit;

namespace qvx {
class SkillSet;
}  // namespace qvx

// The colour components of a terrain on the minimap; the display turns them into a colour.
struct TerrainColour {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;

    constexpr bool operator==(const TerrainColour& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};

class Terrain {
public:
    // Kind bits: one per terrain, so that a set of terrains fits in one int (64 is unused).
    static constexpr std::int32_t kWater = 1;
    static constexpr std::int32_t kPlains = 2;
    static constexpr std::int32_t kForest = 4;
    static constexpr std::int32_t kHills = 8;
    static constexpr std::int32_t kMountains = 16;
    static constexpr std::int32_t kSwamp = 32;
    static constexpr std::int32_t kShallowWater = 128;
    static constexpr std::int32_t kMarsh = 256;

    // Info table colour codes of the description rows.
    static constexpr std::int32_t kHeadingColour = 4;
    static constexpr std::int32_t kDangerColour = 2;

    Terrain(const std::string& name, std::int32_t kind, std::int32_t walkingMp,
            std::int32_t walkingEp, std::int32_t flyingMp, std::int32_t flyingEp,
            std::int32_t swimmingMp, std::int32_t swimmingEp, std::int32_t dangerFactor,
            std::int32_t concealmentSkill);
    virtual ~Terrain();
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    virtual TerrainColour getMinimapColour() const = 0;
    // Appends the terrain's rows: its name, its danger, its walking and flying costs.
    virtual void describe(InfoTable& table) const;
    // The cost of walking in for a unit with these skills; the plain walking pair here.
    virtual MoveCost getMoveCost(const qvx::SkillSet& skills) const;
    // getMoveCost with the unit's skills.
    virtual MoveCost getMoveCostForUnit(const Unit& unit) const;
    // 1 when the terrain hides units and the unit has its concealment skill, else 0.
    virtual int getConcealment(const Unit& unit) const;
    // What entering a cell of this terrain does to the units of an army that has just stepped
    // or been deployed there: each unit with the concealment skill becomes invisible (level
    // 1), every other unit loses its invisibility. Nothing on terrain that hides nobody.
    virtual void onUnitsEnter(const std::vector<Unit*>& units) const;

    const std::string& getName() const { return name_; }
    std::int32_t getKind() const { return kind_; }
    bool isKind(std::int32_t kinds) const { return (kind_ & kinds) != 0; }
    // The fixed pairs, skills left aside.
    MoveCost getWalkingCost() const { return MoveCost(walkingMp_, walkingEp_); }
    MoveCost getFlyingCost() const { return MoveCost(flyingMp_, flyingEp_); }
    MoveCost getSwimmingCost() const { return MoveCost(swimmingMp_, swimmingEp_); }
    // Percent chance of losing a unit that enters; 0 for safe ground.
    std::int32_t getDangerFactor() const { return dangerFactor_; }
    // The unit skill that hides units on this terrain; 0 for none.
    std::int32_t getConcealmentSkill() const { return concealmentSkill_; }

private:
    std::string name_;
    std::int32_t kind_;
    std::int32_t walkingEp_;
    std::int32_t walkingMp_;
    std::int32_t flyingEp_;
    std::int32_t flyingMp_;
    std::int32_t swimmingMp_;
    std::int32_t swimmingEp_;
    std::int32_t dangerFactor_;
    std::int32_t concealmentSkill_;
};

class Plains : public Terrain, public zul::HasStaticInstance<Plains> {
public:
    TerrainColour getMinimapColour() const override;

private:
    friend class zul::HasStaticInstance<Plains>;
    Plains();
};

class Mountains : public Terrain, public zul::HasStaticInstance<Mountains> {
public:
    TerrainColour getMinimapColour() const override;

private:
    friend class zul::HasStaticInstance<Mountains>;
    Mountains();
};

class Forest : public Terrain, public zul::HasStaticInstance<Forest> {
public:
    TerrainColour getMinimapColour() const override;
    // 2/2 when terrain costs are negated, 3/3 with forestry, else 4/4.
    MoveCost getMoveCost(const qvx::SkillSet& skills) const override;

private:
    friend class zul::HasStaticInstance<Forest>;
    Forest();
};

class Hills : public Terrain, public zul::HasStaticInstance<Hills> {
public:
    TerrainColour getMinimapColour() const override;
    // 2/2 when terrain costs are negated; mountaineering takes its level off 5/5, down to 1/1.
    MoveCost getMoveCost(const qvx::SkillSet& skills) const override;

private:
    friend class zul::HasStaticInstance<Hills>;
    Hills();
};

// Open and deep water share their costs: no walking, swimming for 1/1.
template <class T>
class WaterBase : public Terrain, public zul::HasStaticInstance<T> {
protected:
    WaterBase(const std::string& name, std::int32_t kind)
        : Terrain(name, kind, 0, 0, 2, 2, 1, 1, 0, eWaterConcealmentSkill) {}
};

class ShallowWater : public WaterBase<ShallowWater> {
public:
    TerrainColour getMinimapColour() const override;
    // Adds the swimming row.
    void describe(InfoTable& table) const override;
    // Swimmers wade in for 3/3; closed to everyone else.
    MoveCost getMoveCost(const qvx::SkillSet& skills) const override;

private:
    friend class zul::HasStaticInstance<ShallowWater>;
    ShallowWater();
};

class Water : public WaterBase<Water> {
public:
    TerrainColour getMinimapColour() const override;

private:
    friend class zul::HasStaticInstance<Water>;
    Water();
};

// Swamp and marsh: slow, and dangerous to enter (a marsh cell is a swamp under a road).
template <class T>
class SwampBase : public Terrain, public zul::HasStaticInstance<T> {
public:
    TerrainColour getMinimapColour() const override { return TerrainColour{85, 107, 47}; }
    // Adds the danger rows of big and of light units.
    void describe(InfoTable& table) const override;
    // 2/2 when terrain costs are negated, else 6/6.
    MoveCost getMoveCost(const qvx::SkillSet& skills) const override;

protected:
    SwampBase(const std::string& name, std::int32_t kind)
        : Terrain(name, kind, 6, 6, 2, 2, 0, 0, 25, eSwampConcealmentSkill) {}
};

class Swamp : public SwampBase<Swamp> {
public:
    // The swamp may swallow units that walk in (flyers are safe): each perishes with the
    // danger factor in percent, twice that when big, a fifth of it with the first level of
    // sure footing and never from the second level on. The lost units leave the game, a
    // message tells how many, and the survivors get the concealment step.
    void onUnitsEnter(const std::vector<Unit*>& units) const override;

private:
    friend class zul::HasStaticInstance<Swamp>;
    Swamp();
};

class Marsh : public SwampBase<Marsh> {
private:
    friend class zul::HasStaticInstance<Marsh>;
    Marsh();
};

// Shared by both swamp kinds.
void describe_swamp_danger(const Terrain& terrain, InfoTable& table);
MoveCost swamp_move_cost(const Terrain& terrain, const qvx::SkillSet& skills);

template <class T>
void SwampBase<T>::describe(InfoTable& table) const {
    Terrain::describe(table);
    describe_swamp_danger(*this, table);
}

template <class T>
MoveCost SwampBase<T>::getMoveCost(const qvx::SkillSet& skills) const {
    return swamp_move_cost(*this, skills);
}

#endif
