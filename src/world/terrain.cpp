/*
 * Builds the single object of each terrain from its fixed figures and appends its rows to an info
 * table; move costs, concealment and swamp losses are reckoned elsewhere. Each leaf constructor
 * hands Terrain its name, kind bit, walking, flying and swimming mp/ep pairs, danger and
 * concealment skill. The water and swamp kinds get these figures through their shared bases.
 */
#include "world/terrain.h"

#include "army/info_table.h"

// Members are initialised in their declaration order (walkingEp_ before walkingMp_), which this
// list follows; each takes the parameter of its own name.
Terrain::Terrain(const std::string& name, std::int32_t kind, std::int32_t walkingMp,
                 std::int32_t walkingEp, std::int32_t flyingMp, std::int32_t flyingEp,
                 std::int32_t swimmingMp, std::int32_t swimmingEp, std::int32_t dangerFactor,
                 std::int32_t concealmentSkill)
    : name_(name),
      kind_(kind),
      walkingEp_(walkingEp),
      walkingMp_(walkingMp),
      flyingEp_(flyingEp),
      flyingMp_(flyingMp),
      swimmingMp_(swimmingMp),
      swimmingEp_(swimmingEp),
      dangerFactor_(dangerFactor),
      concealmentSkill_(concealmentSkill) {}

Terrain::~Terrain() = default;

void Terrain::describe(InfoTable& table) const {
    table.addLabelRow(name_, kHeadingColour);
    // Safe ground (danger 0) gets no danger row; the suffix is cleared again so that the walking
    // and flying rows carry no " %".
    if (dangerFactor_ != 0) {
        table.setSuffix(" %");
        table.addNumberRow("Danger factor", dangerFactor_, kDangerColour);
        table.setSuffix("");
    }
    table.addPairRow("Walking (mp/ep)", walkingMp_, walkingEp_);
    table.addPairRow("Flying (mp/ep)", flyingMp_, flyingEp_);
}

void describe_swamp_danger(const Terrain& terrain, InfoTable& table) {
    table.setSuffix(" %");
    // A swamp danger of 25 reads 50 % for big units and 25 / 5 = 5 % for light ones, integer
    // division dropping any remainder.
    table.addNumberRow("Danger factor (big units)", terrain.getDangerFactor() * 2,
                       Terrain::kDangerColour);
    table.addNumberRow("Danger factor (light units)", terrain.getDangerFactor() / 5,
                       Terrain::kDangerColour);
    table.setSuffix("");
}

Plains::Plains()
    : Terrain("plains", kPlains, 2, 2, 2, 2, 0, 0, 0, ePlainConcealmentSkill) {}
TerrainColour Plains::getMinimapColour() const { return TerrainColour{0, 160, 0}; }

// Mountains hide nobody: with concealment skill 0, entering them changes no unit's invisibility.
Mountains::Mountains() : Terrain("mountains", kMountains, 0, 0, 6, 6, 0, 0, 0, 0) {}
TerrainColour Mountains::getMinimapColour() const { return TerrainColour{108, 123, 139}; }

Forest::Forest()
    : Terrain("forest", kForest, 4, 4, 2, 2, 0, 0, 0, eForestConcealmentSkill) {}
TerrainColour Forest::getMinimapColour() const { return TerrainColour{0, 60, 0}; }

Hills::Hills() : Terrain("hills", kHills, 5, 5, 2, 2, 0, 0, 0, eHillConcealmentSkill) {}
TerrainColour Hills::getMinimapColour() const { return TerrainColour{100, 50, 50}; }

ShallowWater::ShallowWater() : WaterBase("shallow water", kShallowWater) {}
TerrainColour ShallowWater::getMinimapColour() const { return TerrainColour{0, 0, 150}; }

void ShallowWater::describe(InfoTable& table) const {
    Terrain::describe(table);
    // What a swimmer pays to walk in: the walking cost of the swimming skill.
    table.addPairRow("Swimming (mp/ep)", 3, 3);
}

Water::Water() : WaterBase("water", kWater) {}
TerrainColour Water::getMinimapColour() const { return TerrainColour{0, 0, 90}; }

Swamp::Swamp() : SwampBase("swamp", kSwamp) {}

Marsh::Marsh() : SwampBase("marsh", kMarsh) {}
