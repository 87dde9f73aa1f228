/*
 * Holds the recipes for the six composed lists. Each recipe has a path, hand-kept names, first and
 * second roots, a size, limits and a seed, and every recipe shuns one shared list of names from
 * elsewhere. Men's heroes reuse the men's town roots to build place surnames through joins_well,
 * so changing a town root also changes the hero list. our_recipes returns the recipes in the order
 * the caller composes them, sharing one taken set, so that order and each earlier list's content
 * decide what later lists may hold.
 */
#include "qv_namegen/peoples.h"

namespace namegen {

// Compared after folding, so case here does not matter. No word of an entry may equal one of
// these, and no composed word may be one letter from one of five letters or more. Fal with ford
// joins well as Falford, one letter from Walford, so it is dropped; Oxford, from Ox with ford, is
// dropped as an exact match, both as a town and as a hero's surname.
std::vector<std::string> names_from_elsewhere() {
    return {
        // Towns well known in the world: a player reads them as the real place, or as a
        // surname taken from it.
        "Blackburn", "Blackpool", "Camberwell", "Cambridge", "Cranwell", "Eastbourne", "Eastwood", "Falmouth",
        "Finchley", "Greenwich", "Hartford", "Hollywood", "Keswick", "Kingston", "Margate", "Marlborough",
        "Oxbridge", "Oxford", "Rushmore", "Saltburn", "Sandhurst", "Sheffield", "Southport", "Stanford",
        "Westchester", "Westminster", "Whitby", "Winchester", "Yarmouth",
        // Towns and halls of books, plays, series and games.
        "Aldburg", "Barchester", "Blackreach", "Blackwater", "Camberwick", "Cranford", "Eastfold", "Eastwick",
        "Eisenberg", "Eisengard", "Eisenhorn", "Eisenstadt", "Eisenstein", "Erebor", "Galdor", "Greendale",
        "Greenholm", "Greymoor", "Grimhold", "Gundabad", "Gundrak", "Harrowdale", "Hartfield", "Helmdeep",
        "Highbury", "Hornwood", "Ironforge", "Isengard", "Karaz", "Kingsbridge", "Longbourn", "Morthal",
        "Ravenholm", "Redridge", "Redwall", "Rookridge", "Thorgard", "Thornfield", "Thrymheim", "Utgard",
        "Walden", "Walford", "Westfold", "Westmarch", "Whitebridge", "Windhaven",
        // Dwarves, heroes and gods of other worlds and of the old stories.
        "Alrik", "Balak", "Balder", "Baldur", "Balin", "Barak", "Bardin", "Belegar", "Beowulf", "Bifur",
        "Bofur", "Bombur", "Borin", "Boromir", "Bragi", "Burlok", "Dain", "Dori", "Durin", "Durnik", "Dwalin",
        "Falstad", "Faramir", "Farin", "Fili", "Floi", "Frar", "Frerin", "Fundin", "Gamil", "Garak", "Gimli",
        "Gloin", "Gotrek", "Grimnir", "Groin", "Hador", "Hagar", "Haldir", "Harkon", "Hathor", "Hornbori",
        "Hrothgar", "Hurin", "Ibun", "Iorek", "Kali", "Karak", "Kari", "Khim", "Kili", "Kirin", "Korak",
        "Kragg", "Loki", "Loni", "Lori", "Magi", "Magni", "Marik", "Mim", "Mimir", "Muradin", "Nadrak", "Nain",
        "Narvi", "Nori", "Odin", "Oin", "Orgrim", "Ori", "Orik", "Ragnar", "Sigmund", "Sigurd", "Telchar",
        "Thor", "Thorek", "Thorgrim", "Thorin", "Thrain", "Thrand", "Thror", "Torak", "Turin", "Ungrim",
        "Vidar",
        // Words that are names already: peoples, people, things.
        "Kanak", "Magar", "Mogul", "Nadal", "Radar", "Ruben",
        // Clans and families of other worlds.
        "Boulderfist", "Bronzebeard", "Firebeard", "Fireheart", "Flintheart", "Frostmane", "Goldhand",
        "Hammerfall", "Hammerhand", "Ironbreaker", "Ironfist", "Ironfoot", "Ironheart", "Silverhand",
        "Steelheart", "Stonefoot", "Stoneheart", "Stonehelm",
        // Dark lords, demons and villains of other worlds.
        "Azgor", "Azog", "Azoth", "Azura", "Balrog", "Bolg", "Drogoth", "Gothmog", "Karax", "Karun", "Kazar",
        "Kazul", "Kharn", "Malakai", "Malaz", "Malekith", "Mogis", "Mongul", "Mordeth", "Mordor", "Morgoth",
        "Morgul", "Nagash", "Naresh", "Nargul", "Nazgul", "Rakesh", "Sarek", "Saris", "Sauron", "Skeletor",
        "Thulsa", "Vormir", "Zargon"};
}

namespace {

// Men: towns of fields, fords and hills; given names and surnames of old English sound.
ListRecipe men_cities() {
    ListRecipe r;
    // The caller joins this to the data folder, and it also begins every RecipeError message for
    // the list.
    r.file = "assets/names/men/city.txt";
    // Always in the list and counted toward count; they are checked only against shunned words,
    // against each other and against taken.
    r.kept = {"Ashford",  "Brightwater", "Caldermoor", "Dunhollow", "Elmsbridge", "Fallowmere", "Greywick",
              "Harrowgate", "Ivybrook", "Kingsreach", "Lowmarsh", "Marbury",    "Northwold", "Oxendale",
              "Pennyridge", "Redcliff", "Stonebury", "Thornwick", "Westerhay",  "Yarrowfield"};
    // Capitalised, because a one-word join keeps the first part's case and lowers the second's.
    r.first = {"Alder", "Amber", "Ash",    "Bar",    "Barn",   "Beck",   "Bell",   "Birch",  "Black",
               "Brack", "Bram",  "Bright", "Broad",  "Brock",  "Bur",    "Cald",   "Camber", "Chal",
               "Clay",  "Cold",  "Crane",  "Cran",   "Crow",   "Dove",   "Dun",    "East",   "Elm",
               "Fair",  "Fal",   "Fern",   "Finch",  "Fox",    "Frost",  "Gold",   "Green",  "Grey",
               "Hal",   "Hare",  "Harrow", "Hart",   "Hay",    "Hazel",  "Heath",  "High",
               "Holly", "Horn",  "Ivy",    "Kes",    "Kettle", "Kings",  "Lang",   "Lark",   "Lin",
               "Long",  "Low",   "Lyn",    "Mar",    "Marl",   "Mead",   "Mill",   "Moor",   "Nettle",
               "Nor",   "North", "Oak",    "Orm",    "Ox",     "Pen",    "Pike",   "Pine",   "Queens",
               "Raven", "Red",   "Reed",   "Rook",   "Rose",   "Rush",   "Rye",    "Salt",   "Sand",
               "Sedge", "Shep",  "Silver", "South",  "Stag",   "Stan",   "Stone",  "Sun",    "Swan",
               "Tarn",  "Thorn", "Wal",    "West",   "Wheat",  "Whin",   "Whit",   "Willow", "Wind",
               "Wolf",  "Wood",  "Wren",   "Wych",   "Yar",    "Yew"};
    // Fifty endings, all lower case.
    r.second = {"borough", "bourne", "bridge", "brook", "burn",  "bury",  "by",      "chester", "cliff",
                "combe",   "cot",    "croft",  "dale",  "den",   "fold",  "ford",    "field",   "gate",
                "ham",     "haven",  "head",   "hill",  "hithe", "hollow", "holm",   "hurst",   "lea",
                "ley",     "low",    "marsh",  "mere",  "minster", "moor", "mouth",  "pool",
                "port",    "reach",  "ridge",  "shaw",  "stead", "stow",  "thorpe",  "thwaite", "ton",
                "water",   "well",   "wick",   "wold",  "wood",  "worth"};
    // With 20 kept, 620 are drawn from 104 first and 50 second parts. The caps start at
    // ceil(620/104) = 6 per first part and ceil(620/50) = 13 per second part, and rise only if a
    // pass falls short.
    r.count = 640;
    // Counts every character: Kettle with borough gives 13 and is never a candidate.
    r.maxLength = 11;
    r.maxCluster = 3;
    // Each recipe has its own seed; changing it reorders that list's shuffle and so which
    // candidates are drawn.
    r.seed = 0x51DE5A11CE0001ull;
    return r;
}

std::vector<std::string> men_given_names() {
    // Used whole as the first parts of hero names; with a space joiner they are never run through
    // joins_well.
    return {"Adrian",   "Albin",    "Alden",    "Aldous",  "Ambrose",  "Anselm",   "Arden",    "Arlen",
            "Baldwin",  "Barnaby",  "Benedict", "Bertram", "Bevis",    "Bran",     "Brennan",  "Cadell",
            "Caspar",   "Clement",  "Conrad",   "Crispin", "Cuthbert", "Denholm",  "Dorian",   "Edgar",
            "Edmund",   "Edric",    "Edwin",    "Egbert",  "Elias",    "Emeric",   "Emmett",   "Erwin",
            "Everett",  "Falk",     "Felix",    "Galen",   "Geoffrey", "Gervase",  "Gilbert",  "Giles",
            "Godric",   "Godwin",   "Gregor",   "Hamish",  "Harlan",   "Harold",   "Hector",   "Hubert",
            "Ivor",     "Jarvis",   "Jasper",   "Jerold",  "Jonas",    "Julian",   "Kendall",
            "Kenric",   "Lionel",   "Lowell",   "Lucian",  "Magnus",   "Martin",   "Matthias", "Miles",
            "Nevill",   "Norris",   "Olin",     "Orrin",   "Osbert",   "Oswald",   "Owain",    "Quentin",
            "Randall",  "Ranulf",   "Reginald", "Reynold", "Roderick", "Roland",   "Rolf",     "Rupert",
            "Silas",    "Simon",    "Stephen",  "Theobald", "Thurstan", "Tobias",  "Tristram", "Ulric",
            "Valen",    "Walter",   "Warin",    "Warren",  "Wilfred",  "Wulfric",  "Yorick"};
}

std::vector<std::string> men_surnames() {
    // Capitalised, because a space joiner keeps the second part's case.
    return {"Ambler",   "Archer",    "Ashdown",   "Barrow",   "Beckett",  "Blackwood", "Bowman",  "Bramley",
            "Brand",    "Brewer",    "Caldwell",  "Carver",   "Chandler", "Cobham",    "Colby",   "Cole",
            "Cooper",   "Crane",     "Drake",     "Draper",   "Dunmore",  "Dyer",      "Everly",  "Fenn",
            "Fletcher", "Forester",  "Fowler",    "Frost",    "Gale",     "Garland",   "Grayling", "Hallam",
            "Hargrave", "Harker",    "Hart",      "Hawthorne", "Hayward", "Holt",      "Kemp",    "Kendrick",
            "Lane",     "Langley",   "Lister",    "Lowther",  "Marsh",    "Mason",     "Mercer",  "Merrow",
            "Miller",   "Moss",      "Northcott", "Parker",   "Pell",     "Porter",    "Radley",  "Redmayne",
            "Reed",     "Ridley",    "Rowley",    "Salter",   "Sawyer",   "Sedley",    "Shaw",    "Skinner",
            "Stanhope", "Stroud",    "Swift",     "Tanner",   "Thatcher", "Thorne",    "Tolliver", "Turner",
            "Varley",   "Wainwright", "Ward",     "Warrick",  "Weaver",    "Webb",    "Weller",
            "Wetherby", "Whitlock",  "Wolcott",   "Wood",     "Yardley"};
}

// Surnames taken from places: a town's first root and an ending that English surnames share.
std::vector<std::string> men_place_surnames() {
    // Built only for its first roots. These endings are separate from the town endings and include
    // more, which the towns do not use.
    const ListRecipe towns = men_cities();
    const char* const endings[] = {"by", "combe", "croft", "den", "field", "ford", "hurst", "ley",
                                   "more", "stead", "ton", "well", "wick", "wood", "worth"};
    std::vector<std::string> names;
    for (const std::string& root : towns.first)
        for (const char* ending : endings)
            if (joins_well(root, ending, 3))
                names.push_back(root + ending);
    return names;
}

ListRecipe men_heroes() {
    ListRecipe r;
    r.file = "assets/names/men/hero.txt";
    r.kept = {"Aldren Marrowby", "Cedric Harlowe",    "Tomas Greystane",  "Berrin Ashcombe", "Halvard Penmoor",
              "Oswin Larkfield", "Edmar Coldwater",   "Rowan Thistlemere", "Garrick Hollin", "Fenwick Dale",
              "Alaric Brennock", "Madoc Ferrow",      "Leofric Aysgarth", "Corwen Strand",   "Willem Oakhurst",
              "Darian Scarle",   "Hugh Merriden",     "Percival Tansley", "Ansel Wickmoor",  "Gideon Rookwell"};
    r.first = men_given_names();
    r.second = men_surnames();
    // Appended after the plain surnames; how many there are depends on which joins pass, so any
    // change to a town root reshuffles the heroes.
    for (const std::string& name : men_place_surnames())
        r.second.push_back(name);
    // A space joiner skips joins_well and keeps each part's case, so maxCluster has no effect on
    // this list.
    r.joiner = " ";
    // With 20 kept, 500 are drawn; over 94 given names the first-part cap starts at ceil(500/94) =
    // 6.
    r.count = 520;
    // The space counts: Matthias Wainwright has 19 characters and is never a candidate.
    r.maxLength = 17;
    // The cap on a surname stops rising once it reaches 2, while the given-name cap has no limit.
    r.maxPerSecond = 2;
    r.seed = 0x51DE5A11CE0002ull;
    return r;
}

// Dwarves: halls of stone in Norse and Germanic sound, short hard given names, clans named for
// stone, metal and craft.
ListRecipe dwarf_cities() {
    ListRecipe r;
    r.file = "assets/names/dwarves/city.txt";
    r.kept = {"Vorngrund", "Bardovhal", "Duralgrund",  "Thaldrakk",   "Gundabrak", "Zirakheim",
              "Helmgard",  "Thrundor",  "Kolgrimhall", "Orzhad",      "Bruninghold", "Drakkenstone"};
    // 73 first and 41 second parts give 2993 pairs before any filter.
    r.first = {"Ald",   "Bald",  "Bar",   "Bor",   "Brok",  "Brun",  "Bryn",  "Dagh",  "Dolg",  "Dorn",
               "Drak",  "Dur",   "Dvar",  "Eid",   "Eisen", "Erz",   "Fald",  "Feld",  "Gal",   "Gor",
               "Gram",  "Grim",  "Grom",  "Grun",  "Gund",  "Gunn",  "Hag",   "Hald",  "Hel",
               "Hrim",  "Hrod",  "Jarn",  "Kald",  "Karg",  "Kol",   "Kor",   "Krag",  "Lod",   "Mor",
               "Morn",  "Nid",   "Nor",   "Nord",  "Od",    "Orm",   "Ost",   "Oth",   "Rag",   "Rak",
               "Run",   "Sig",   "Skal",  "Skar",  "Stahl", "Sten",  "Stor",  "Svart", "Tarn",  "Thor",
               "Thrym", "Thur",  "Trag",  "Tyr",   "Ulf",   "Ulm",   "Ur",    "Vald",  "Var",   "Vig",
               "Vorn",  "Zar",   "Zhar",  "Zir"};
    // Eisen with stein passes the join at 10 letters, but it gives Eisenstein, a shunned name, so
    // it is dropped.
    r.second = {"bek",   "berg",  "borg",  "burg",  "dal",   "deep",  "delve", "dor",   "dorn",
                "drum",  "dun",   "fast",  "fell",  "forge", "gard",  "gat",   "grav",  "grund", "hall",
                "hamar", "heim",  "helm",  "hof",   "hold",  "holm",  "horn",  "kar",   "karn",  "mark",
                "mund",  "nes",   "rak",   "rik",   "rund",  "stad",  "stein", "stone", "thal",  "tor",
                "vang",  "vik"};
    // With 12 kept, 628 are drawn; the caps start at ceil(628/73) = 9 and ceil(628/41) = 16.
    r.count = 640;
    r.maxLength = 12;
    r.maxCluster = 3;
    r.seed = 0x51DE5A11CE0003ull;
    return r;
}

ListRecipe dwarf_heroes() {
    ListRecipe r;
    r.file = "assets/names/dwarves/hero.txt";
    r.kept = {"Borgrim", "Dvarik", "Grundar", "Thrak", "Kazrik", "Hrodni", "Orvik", "Skaldur",
              "Thorvald", "Brokhar", "Gromli", "Vondrak", "Fargrim", "Ulgar", "Torben", "Kildar"};
    // Many of the 50 first parts end in a vowel, so they pass joins_well only before second parts
    // that start with a consonant.
    r.first = {"Bal",  "Bar",  "Bor",  "Bre",  "Bro",  "Dag",  "Dor",  "Dro",  "Dva",  "Eld",  "Fa",   "Fro",
               "Gar",  "Gra",  "Gro",  "Gru",  "Ha",   "Hal",  "Har",  "Hro",  "Hu",   "Ing",  "Jo",   "Ka",
               "Ki",   "Ko",   "Kro",  "Lo",   "Ma",   "Mo",   "Na",   "No",   "O",    "Or",   "Ra",   "Ru",
               "Sig",  "Ska",  "Ske",  "Sto",  "Sva",  "Tho",  "Thra", "Thu",  "Tor",  "Tra",  "Ul",   "Vi",
               "Vo",   "Yng"};
    // Ka with rik passes the join, but Karik is one letter from Karak, a shunned name of five
    // letters, so near_shunned drops it; Ma with rik gives Marik, shunned exactly.
    r.second = {"ak",   "bald", "ben",  "brand", "bur",  "dal",  "dar",  "din",  "dni",  "drak", "dur",  "fast",
                "gar",  "gath", "gi",   "grim",  "grun", "in",   "khar", "kil",  "kon",  "li",   "mir",  "mli",
                "mund", "nar",  "nik",  "rak",   "rek",  "ri",   "rik",  "rin",  "thor", "ulf",  "ur",   "vald",
                "vik",  "vin"};
    // With 16 kept, 304 are drawn: the caps start at ceil(304/50) = 7 per first part and 304/38 =
    // 8 per second part.
    r.count = 320;
    // Thra with brand gives nine letters and is dropped.
    r.maxLength = 8;
    // Bal with dni meets as ldn, three consonants, and is refused.
    r.maxCluster = 2;
    r.seed = 0x51DE5A11CE0004ull;
    return r;
}

ListRecipe dwarf_clans() {
    ListRecipe r;
    r.file = "assets/names/dwarves/clans.txt";
    r.kept = {"Ironhelm", "Stonebrow", "Deepdelver", "Coalbeard", "Anvilborn", "Copperfist",
              "Granitehold", "Flintcutter", "Emberforge", "Rockmantle", "Silvervein", "Boulderback",
              "Tinseeker", "Forgeheart"};
    // 40 first and 33 second parts give 1320 pairs; Granite with breaker gives 14 letters, too
    // long for maxLength.
    r.first = {"Amber", "Anvil",  "Ash",    "Axe",   "Basalt", "Boulder", "Bronze", "Cinder", "Coal",  "Copper",
               "Crag",  "Deep",   "Ember",  "Fire",  "Flint",  "Forge",   "Frost",  "Garnet", "Gem",   "Gold",
               "Granite", "Grit", "Hammer", "Iron",  "Marble", "Oath",    "Onyx",   "Ore",    "Peak",  "Quartz",
               "Rock",  "Rune",   "Shale",  "Silver", "Slate", "Smoke",   "Soot",   "Steel",  "Stone", "Tin"};
    r.second = {"axe",    "back",   "bane",   "beard",   "bender", "born",   "braid",  "breaker",
                "brow",   "cutter", "delver", "fall",   "fist",    "foot",   "forge",  "grip",   "guard",
                "hammer", "hand",   "heart",  "helm",   "hold",    "kin",    "mane",   "mantle", "mason",
                "seeker", "shaper", "shield", "smith",  "song",    "striker", "vein"};
    // With 14 kept, 146 are drawn; the caps start at ceil(146/40) = 4 and ceil(146/33) = 5.
    r.count = 160;
    r.maxLength = 11;
    // Looser than the other lists: Flint with striker meets as ntstr, five consonants, and is
    // still refused.
    r.maxCluster = 4;
    r.seed = 0x51DE5A11CE0005ull;
    return r;
}

// The dark side's servants: harsh syllables, some known by an epithet.
ListRecipe dark_servants() {
    ListRecipe r;
    r.file = "assets/names/dark_servants/hero.txt";
    // Ulbrecht the Grey is checked word by word, and none of its three words is shunned; its
    // epithet is part of the kept text.
    r.kept = {"Vhorzul", "Maldrek", "Skarneth", "Ghulvar", "Noxareth", "Zarbeleth", "Threnx", "Mordakai",
              "Sylvexa", "Karnoth", "Ulbrecht the Grey", "Vesperan", "Drogmir", "Ashkarra", "Nethrun", "Zolvath"};
    // 44 first and 35 second parts.
    r.first = {"Az",   "Bal",  "Bel",  "Dra",  "Drax", "Drog", "Ghul", "Gol",  "Gor",  "Grav", "Grul", "Hex",
               "Ith",  "Ka",   "Kar",  "Krag", "Kroth", "Mal", "Mog",  "Mor",  "Nar",  "Neth", "Nox",  "Nyx",
               "Rak",  "Sar",  "Sev",  "Shar", "Skar", "Syl",  "Thren", "Thul", "Ur",  "Uz",   "Vel",  "Vex",
               "Vhor", "Vog",  "Vor",  "Xar",  "Zar",  "Zeth", "Zhul", "Zol"};
    r.second = {"akai",  "areth", "az",    "beleth", "dra",   "drek",  "ek",    "esh",   "gast",  "gor",
                "groth", "gul",   "is",    "ith",    "karra", "kesh",  "mir",   "mog",   "moth",  "nak",
                "neth",  "ora",   "oth",   "rax",    "run",   "thas",  "ul",    "ur",    "vane",  "var",
                "vath",  "vexa",  "xis",   "zar",    "zul"};
    // With maxLength 17, a six-letter name such as Zolmir can take the Grey (15 characters with
    // the space) but not the Drowned (18).
    r.epithets = {"the Grey", "the Pale", "the Cruel", "the Hollow", "the Black", "the Cold", "the Hungry",
                  "the Faceless", "the Red", "the Silent", "the Blind", "the Bitter", "the Thin", "the Drowned"};
    // Entries 0, 7, ... 497 of the 504 drawn are offered one, 72 offers in all.
    r.epithetEvery = 7;
    // With 16 kept, 504 are drawn; the caps start at ceil(504/44) = 12 and ceil(504/35) = 15.
    r.count = 520;
    r.maxLength = 17;
    r.maxCluster = 2;
    r.seed = 0x51DE5A11CE0006ull;
    return r;
}

}  // namespace

std::vector<ListRecipe> our_recipes() {
    // The caller composes these in this order with one taken set. taken holds whole entries, so a
    // town and a hero's surname may still share a word.
    std::vector<ListRecipe> recipes = {men_cities(),   dwarf_cities(), men_heroes(),
                                       dwarf_heroes(), dwarf_clans(),  dark_servants()};
    // Every list shuns every name: a town's name is no better as a surname or a dwarf's name.
    for (ListRecipe& recipe : recipes)
        recipe.shunned = names_from_elsewhere();
    return recipes;
}

}  // namespace namegen
