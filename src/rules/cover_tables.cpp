/*
 * Fills the indirect-fire cover tables. A lookup goes in two steps: a terrain bit or a
 * fortification level gives a name, and the name gives its CoverValues.
 */
#include "rules/cover_tables.h"

const std::map<int, std::string> terrain_cover_names = {
    {1, "open"},    // water
    {2, "open"},    // plains
    {4, "cover"},   // forest
    {8, "cover"},   // hills
    {16, "immune"}, // mountains
    {32, "vulnerable"},   // swamp
    {128, "vulnerable"},  // shallow water
    {256, "vulnerable"}}; // marsh

const std::map<int, std::string> fortification_names = {
    {1, "wooden"}, {2, "stone"}, {3, "citadel"}};

// Each row reads baseDamage, hitChance, bonus 0, then the four bombardment values. For example,
// "open" hits with 25 percent for 12 plus 0..9 points before the fire adds its bonus.
const std::map<std::string, CoverValues> cover_values = {
    {"cover", {11, 23, 0, {30, 30, 30, 30}}},
    {"open", {12, 25, 0, {30, 30, 30, 30}}},
    {"vulnerable", {13, 30, 0, {30, 30, 30, 30}}}};

const std::map<std::string, CoverValues> fortification_values = {
    {"wooden", {10, 20, 0, {30, 30, 30, 30}}},
    {"stone", {7, 18, 0, {30, 30, 30, 30}}},
    {"citadel", {5, 15, 0, {30, 30, 30, 30}}}};
