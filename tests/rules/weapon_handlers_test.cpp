// The weapon handlers a weapon record names, and their lookup by name.
#include <gtest/gtest.h>

#include <string>

#include "abilities/weapon_handlers.h"
#include "army/unit.h"
#include "zul/log_capture.h"
#include "zul/random.h"

namespace {

// Lookup uses the exact name. "NULL" maps to no handler without logging anything.
TEST(WeaponHandlers, NamesGiveTheirHandlersAndUnknownNamesLog) {
    qvtest::LogCapture log;
    EXPECT_EQ(yb::string_to_magic_handler("dark_hand_power"), &yb::dark_hand_power);
    EXPECT_EQ(yb::string_to_magic_handler("white_hand_power"), &yb::white_hand_power);
    EXPECT_EQ(yb::string_to_magic_handler("NULL"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.text();

    // Only the case differs, yet this name is unknown: the lookup logs an error line naming the
    // function, then a line with the name itself.
    EXPECT_EQ(yb::string_to_magic_handler("White_hand_power"), nullptr);
    ASSERT_EQ(log.lines().size(), 2u) << log.text();
    EXPECT_NE(log.lines()[0].find("[yb::string_to_magic_handler] ERROR: MagicUseHandlerFN "
                                  "yb::string_to_magic_handler(const std::string& val_) - "
                                  "unknown value!"),
              std::string::npos);
    EXPECT_NE(log.lines()[1].find("[yb::string_to_magic_handler] White_hand_power"),
              std::string::npos);
}

// The handler returns whether the blow goes on, and it may change the damage through its reference
// argument.
TEST(WeaponHandlers, WhiteHandBanishesTheUndeadAndHalvesTheStewardsBlow) {
    struct Case {
        const char* what;
        int lifeType;
        int race;
        bool goesOn;
        int damage;
    };
    const Case cases[] = {{"living", 0, 12, false, 7},
                          {"dead but not undead", 1, 7, false, 7},
                          {"undead", 2, 7, true, 7},
                          {"the Grim Steward's race", 3, 12, true, 3}};
    for (const Case& c : cases) {
        Unit struck;
        struck.lifeType = c.lifeType;
        struck.race = c.race;
        int damage = 7;
        // Starting from 7 each time, the lifeType 3, race 12 case ends at 3 (7 halved, rounded
        // down), while the other cases leave 7.
        EXPECT_EQ(yb::white_hand_power(&struck, nullptr, nullptr, damage), c.goesOn) << c.what;
        EXPECT_EQ(damage, c.damage) << c.what;
    }
}

// A lifeType 2 target keeps its energy. The living lose 1 or 2 energy on every blow.
TEST(WeaponHandlers, DarkHandDrainsTheLivingOnly) {
    Unit undead;
    undead.lifeType = 2;
    undead.energy = 5;
    int damage = 4;
    EXPECT_TRUE(yb::dark_hand_power(&undead, nullptr, nullptr, damage));
    EXPECT_EQ(undead.energy, 5);

    // The fixed seed makes the 40 draws repeatable, and both drain amounts must appear among them.
    zul::srand(7);
    bool drained[3] = {};
    for (int i = 0; i < 40; ++i) {
        Unit living;
        living.energy = 0;
        EXPECT_TRUE(yb::dark_hand_power(&living, nullptr, nullptr, damage));
        ASSERT_TRUE(living.energy == -1 || living.energy == -2) << living.energy;
        // Energy ends at -1 or -2, so the index is 1 or 2 and slot 0 stays unused.
        drained[-living.energy] = true;
    }
    EXPECT_TRUE(drained[1] && drained[2]);
    // The damage argument is never changed.
    EXPECT_EQ(damage, 4);
}

}  // namespace
