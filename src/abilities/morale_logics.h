// The skill logics of morale and of where a unit stands: patriots are heartened in their
// homeland (PatriotLogic, PatriotOnMoveLogic, UltraPatriotLogic), home guards lose heart far
// from their side's sites (CountryDefenderLogic), bards lift low spirits (BardLogic), renown
// calls heroes to the owner (RenownLogic), militia know the ambush at home
// (HumanMilitiaContextSkillsLogic), and dark-domain creatures grow strong near their side's
// portals (DarkDomainCreatureLogic).
//
// The morale steps are effects: 41 the patriot mark, 44 heart of the homeland, 42 away from
// friendly ground, 38 the bard's song (counted by the unit's morale), 43 the dark domain.
#ifndef QV_ABILITIES_MORALE_LOGICS_H
#define QV_ABILITIES_MORALE_LOGICS_H

#include "abilities/skill_logic.h"

namespace qvx {

// With a chance of 25% a level (at level 4 always), the unit takes the patriot mark; in its
// homeland also the homeland's heart ("Morale increased!"), outside it "Morale does not
// change!" (tried and failed). The roll lost: not possible.
QV_SKILL_LOGIC(PatriotLogic);
// A marked patriot takes the homeland's heart on entering its homeland and loses it on leaving
// ("Morale increased!", "Morale decreased!"); otherwise not possible.
QV_SKILL_LOGIC(PatriotOnMoveLogic);
// In its homeland the unit takes the patriot mark ("Morale increased!"); outside it loses heart
// with a chance of 40% ("Morale decreased!", tried and failed), else "Morale does not change!".
QV_SKILL_LOGIC(UltraPatriotLogic);
// A site of the owner that armies do not walk through within 7 cells lifts the unit's lost heart;
// with none, a unit outside its homeland loses heart. Always done, nothing said.
QV_SKILL_LOGIC(CountryDefenderLogic);
// Each comrade of the army below morale 3 that is not a beast hears the song with a chance of
// (level + 2) x 10 percent, at most 90. The answer is the bard's own name and its tune by the
// level before the use; then the level rises with a chance of one in six.
QV_SKILL_LOGIC(BardLogic);
// Learning and each use add the unit's battles to the bonus of its owner's hero chance (counted
// at the next roll); the use answers "Hero come chance : " and the chance without the bonus.
class RenownLogic final : public SkillLogic, public zul::HasStaticInstance<RenownLogic> {
public:
    SkillUseInfo use(const SkillUseContext& context, SkillState& state) override;
    void learn(Unit* unit) override;

private:
    friend class zul::HasStaticInstance<RenownLogic>;
    RenownLogic() = default;
};
// In its homeland the unit learns the ambush (level 1), outside it forgets it. Always done.
QV_SKILL_LOGIC(HumanMilitiaContextSkillsLogic);
// Within the dark-domain radius of a portal of the owner (one among the sites within 5 cells),
// the unit takes the domain's mark once and the race's training, armour and mount bonuses on its
// hit points and their maximum; out of every domain it gives both back, and dies when its hit
// points fall below 0 (exactly 0 leaves it alive). Always done, nothing said.
QV_SKILL_LOGIC(DarkDomainCreatureLogic);

}  // namespace qvx

#endif
