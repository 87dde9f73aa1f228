#include "qv_namegen/peoples.h"

namespace namegen {

namespace {

// Men: towns of fields, fords and hills; given names and surnames of old English sound.
ListRecipe men_cities() {
    ListRecipe r;
    r.file = "assets/names/men/city.txt";
    r.kept = {"Ashford",  "Brightwater", "Caldermoor", "Dunhollow", "Elmsbridge", "Fallowmere", "Greywick",
              "Harrowgate", "Ivybrook", "Kingsreach", "Lowmarsh", "Marbury",    "Northwold", "Oxendale",
              "Pennyridge", "Redcliff", "Stonebury", "Thornwick", "Westerhay",  "Yarrowfield"};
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
    r.second = {"borough", "bourne", "bridge", "brook", "burn",  "bury",  "by",      "chester", "cliff",
                "combe",   "cot",    "croft",  "dale",  "den",   "fold",  "ford",    "field",   "gate",
                "ham",     "haven",  "head",   "hill",  "hithe", "hollow", "holm",   "hurst",   "lea",
                "ley",     "low",    "marsh",  "mere",  "minster", "moor", "mouth",  "pool",
                "port",    "reach",  "ridge",  "shaw",  "stead", "stow",  "thorpe",  "thwaite", "ton",
                "water",   "well",   "wick",   "wold",  "wood",  "worth"};
    // Towns known from elsewhere.
    r.shunned = {"Oxford",   "Oxbridge", "Blackpool", "Blackburn",  "Westminster", "Southport",
                 "Stanford", "Kingston", "Sandhurst", "Eastbourne", "Hollywood",   "Eastwood"};
    r.count = 640;
    r.maxLength = 11;
    r.maxCluster = 3;
    r.seed = 0x51DE5A11CE0001ull;
    return r;
}

std::vector<std::string> men_given_names() {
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
    return {"Ambler",   "Archer",    "Ashdown",   "Barrow",   "Beckett",  "Blackwood", "Bowman",  "Bramley",
            "Brand",    "Brewer",    "Caldwell",  "Carver",   "Chandler", "Cobham",    "Colby",   "Cole",
            "Cooper",   "Crane",     "Drake",     "Draper",   "Dunmore",  "Dyer",      "Everly",  "Fenn",
            "Fletcher", "Forester",  "Fowler",    "Frost",    "Gale",     "Garland",   "Grayling", "Hallam",
            "Hargrave", "Harker",    "Hart",      "Hawthorne", "Hayward", "Holt",      "Kemp",    "Kendrick",
            "Lane",     "Langley",   "Lister",    "Lowther",  "Marsh",    "Mason",     "Mercer",  "Merrow",
            "Miller",   "Moss",      "Northcott", "Parker",   "Pell",     "Porter",    "Radley",  "Redmayne",
            "Reed",     "Ridley",    "Rowley",    "Salter",   "Sawyer",   "Sedley",    "Shaw",    "Skinner",
            "Stanhope", "Stroud",    "Swift",     "Tanner",   "Thatcher", "Thorne",    "Tolliver", "Turner",
            "Varley",   "Wainwright", "Walden",   "Ward",     "Warrick",  "Weaver",    "Webb",    "Weller",
            "Wetherby", "Whitlock",  "Wolcott",   "Wood",     "Yardley"};
}

// Surnames taken from places: a town's first root and an ending that English surnames share.
std::vector<std::string> men_place_surnames() {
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
    for (const std::string& name : men_place_surnames())
        r.second.push_back(name);
    r.joiner = " ";
    r.count = 520;
    r.maxLength = 17;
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
    r.first = {"Ald",   "Bald",  "Bar",   "Bor",   "Brok",  "Brun",  "Bryn",  "Dagh",  "Dolg",  "Dorn",
               "Drak",  "Dur",   "Dvar",  "Eid",   "Eisen", "Erz",   "Fald",  "Feld",  "Gal",   "Gor",
               "Gram",  "Grim",  "Grom",  "Grun",  "Gund",  "Gunn",  "Hag",   "Hald",  "Hel",
               "Hrim",  "Hrod",  "Jarn",  "Kald",  "Karg",  "Kol",   "Kor",   "Krag",  "Lod",   "Mor",
               "Morn",  "Nid",   "Nor",   "Nord",  "Od",    "Orm",   "Ost",   "Oth",   "Rag",   "Rak",
               "Run",   "Sig",   "Skal",  "Skar",  "Stahl", "Sten",  "Stor",  "Svart", "Tarn",  "Thor",
               "Thrym", "Thur",  "Trag",  "Tyr",   "Ulf",   "Ulm",   "Ur",    "Vald",  "Var",   "Vig",
               "Vorn",  "Zar",   "Zhar",  "Zir"};
    r.second = {"bek",   "berg",  "borg",  "burg",  "dal",   "deep",  "delve", "dor",   "dorn",
                "drum",  "dun",   "fast",  "fell",  "forge", "gard",  "gat",   "grav",  "grund", "hall",
                "hamar", "heim",  "helm",  "hof",   "hold",  "holm",  "horn",  "kar",   "karn",  "mark",
                "mund",  "nes",   "rak",   "rik",   "rund",  "stad",  "stein", "stone", "thal",  "tor",
                "vang",  "vik"};
    r.shunned = {"Eisengard", "Helmdeep", "Ironforge", "Erebor", "Grimhold", "Thorgard", "Eisenstein", "Gundrak"};
    r.count = 640;
    r.maxLength = 12;
    r.maxCluster = 3;
    r.seed = 0x51DE5A11CE0003ull;
    return r;
}

ListRecipe dwarf_heroes() {
    ListRecipe r;
    r.file = "assets/names/dwarves/hero.txt";
    r.kept = {"Borgrim", "Dvarik", "Grundar", "Thrak",   "Kazrik", "Morgath", "Baldur", "Hrodni", "Orvik", "Skaldur",
              "Thorvald", "Brokhar", "Gromli", "Vondrak", "Fargrim", "Ulgar", "Torben", "Kildar"};
    r.first = {"Bal",  "Bar",  "Bor",  "Bre",  "Bro",  "Dag",  "Dor",  "Dro",  "Dva",  "Eld",  "Fa",   "Fro",
               "Gar",  "Gra",  "Gro",  "Gru",  "Ha",   "Hal",  "Har",  "Hro",  "Hu",   "Ing",  "Jo",   "Ka",
               "Ki",   "Ko",   "Kro",  "Lo",   "Ma",   "Mo",   "Na",   "No",   "O",    "Or",   "Ra",   "Ru",
               "Sig",  "Ska",  "Ske",  "Sto",  "Sva",  "Tho",  "Thra", "Thu",  "Tor",  "Tra",  "Ul",   "Vi",
               "Vo",   "Yng"};
    r.second = {"ak",   "bald", "ben",  "brand", "bur",  "dal",  "dar",  "din",  "dni",  "drak", "dur",  "fast",
                "gar",  "gath", "gi",   "grim",  "grun", "in",   "khar", "kil",  "kon",  "li",   "mir",  "mli",
                "mund", "nar",  "nik",  "rak",   "rek",  "ri",   "rik",  "rin",  "thor", "ulf",  "ur",   "vald",
                "vik",  "vin"};
    // Dwarves known from other worlds.
    r.shunned = {"Thorin", "Gimli",  "Balin",  "Dwalin", "Gloin", "Oin",     "Bifur",  "Bofur",  "Bombur",
                 "Fili",   "Kili",   "Dain",   "Thrain", "Thror", "Nain",    "Durin",  "Fundin", "Groin",
                 "Nori",   "Dori",   "Ori",    "Borin",  "Frerin", "Farin",  "Narvi",  "Gotrek", "Ungrim",
                 "Thorgrim", "Grimnir", "Belegar", "Thorek", "Burlok", "Alrik", "Kragg", "Mim",   "Ibun",
                 "Khim",   "Telchar", "Gamil", "Floi",   "Frar",  "Loni",    "Hornbori", "Balder", "Thrand",
                 "Odin",   "Orik",   "Karak",  "Mimir",  "Muradin", "Magni", "Falstad", "Magi",   "Barak",
                 "Marik",  "Radar",  "Ruben",  "Lori",   "Kari",  "Hurin",   "Torak",  "Durnik", "Harkon"};
    r.count = 320;
    r.maxLength = 8;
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
    r.first = {"Amber", "Anvil",  "Ash",    "Axe",   "Basalt", "Boulder", "Bronze", "Cinder", "Coal",  "Copper",
               "Crag",  "Deep",   "Ember",  "Fire",  "Flint",  "Forge",   "Frost",  "Garnet", "Gem",   "Gold",
               "Granite", "Grit", "Hammer", "Iron",  "Marble", "Oath",    "Onyx",   "Ore",    "Peak",  "Quartz",
               "Rock",  "Rune",   "Shale",  "Silver", "Slate", "Smoke",   "Soot",   "Steel",  "Stone", "Tin"};
    r.second = {"axe",    "back",   "bane",   "beard",   "bender", "born",   "braid",  "breaker",
                "brow",   "cutter", "delver", "fall",   "fist",    "foot",   "forge",  "grip",   "guard",
                "hammer", "hand",   "heart",  "helm",   "hold",    "kin",    "mane",   "mantle", "mason",
                "seeker", "shaper", "shield", "smith",  "song",    "striker", "vein"};
    r.shunned = {"Hammerfall", "Ironforge", "Bronzebeard", "Ironfoot", "Firebeard", "Stonefoot", "Ironbreaker",
                 "Stonehelm", "Ironfist", "Goldhand", "Flintheart"};
    r.count = 160;
    r.maxLength = 11;
    r.maxCluster = 4;
    r.seed = 0x51DE5A11CE0005ull;
    return r;
}

// The dark side's servants: harsh syllables, some known by an epithet.
ListRecipe dark_servants() {
    ListRecipe r;
    r.file = "assets/names/dark_servants/hero.txt";
    r.kept = {"Vhorzul", "Maldrek", "Skarneth", "Ghulvar", "Noxareth", "Zarbeleth", "Threnx", "Mordakai",
              "Sylvexa", "Karnoth", "Ulbrecht the Grey", "Vesperan", "Drogmir", "Ashkarra", "Nethrun", "Zolvath"};
    r.first = {"Az",   "Bal",  "Bel",  "Dra",  "Drax", "Drog", "Ghul", "Gol",  "Gor",  "Grav", "Grul", "Hex",
               "Ith",  "Ka",   "Kar",  "Krag", "Kroth", "Mal", "Mog",  "Mor",  "Nar",  "Neth", "Nox",  "Nyx",
               "Rak",  "Sar",  "Sev",  "Shar", "Skar", "Syl",  "Thren", "Thul", "Ur",  "Uz",   "Vel",  "Vex",
               "Vhor", "Vog",  "Vor",  "Xar",  "Zar",  "Zeth", "Zhul", "Zol"};
    r.second = {"akai",  "areth", "az",    "beleth", "dra",   "drek",  "ek",    "esh",   "gast",  "gor",
                "groth", "gul",   "is",    "ith",    "karra", "kesh",  "mir",   "mog",   "moth",  "nak",
                "neth",  "ora",   "oth",   "rax",    "run",   "thas",  "ul",    "ur",    "vane",  "var",
                "vath",  "vexa",  "xis",   "zar",    "zul"};
    r.epithets = {"the Grey", "the Pale", "the Cruel", "the Hollow", "the Black", "the Cold", "the Hungry",
                  "the Faceless", "the Red", "the Silent", "the Blind", "the Bitter", "the Thin", "the Drowned"};
    r.epithetEvery = 7;
    r.shunned = {"Sauron", "Morgoth", "Azog", "Bolg", "Gothmog", "Nazgul", "Balrog", "Malekith", "Nagash",
                 "Kharn", "Mordor", "Thulsa", "Skeletor", "Malakai", "Sarek", "Karax", "Rakesh", "Naresh",
                 "Karun",  "Morgul", "Kazar",  "Malaz",  "Saris"};
    r.count = 520;
    r.maxLength = 17;
    r.maxCluster = 2;
    r.seed = 0x51DE5A11CE0006ull;
    return r;
}

}  // namespace

std::vector<ListRecipe> our_recipes() {
    return {men_cities(), dwarf_cities(), men_heroes(), dwarf_heroes(), dwarf_clans(), dark_servants()};
}

}  // namespace namegen
