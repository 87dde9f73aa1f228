// The help pages and the skill browser without a screen: reading a help file (which picture
// entries count), our help file shown with its pictures, and the skills listed, explained and
// listed again where the player left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/common/help_pages.h"
#include "app/common/xml_util.h"
#include "rules/skill.h"
#include "support/fake_services.h"
#include "support/fake_turn_services.h"
#include "support/rules_data_once.h"
#include "zul/log_capture.h"

namespace qvtest {
namespace {

// Joins each picture's datafile and object with "|" so the result compares against the same
// "datafile|object" spelling the XML uses; datafile "help" and object "a" give "help|a".
std::vector<std::string> names_of(const std::vector<HelpPicture>& pictures) {
    std::vector<std::string> names;
    for (const HelpPicture& picture : pictures)
        names.push_back(picture.datafile + "|" + picture.object);
    return names;
}

// Each row is parsed from an XML string and read by read_help_pages, then its text and its kept
// pictures are compared in order. Together the rows show three things. The root element's name is
// not checked. A pic is kept only when it splits at a single "|" into two non-empty parts. A
// missing text or a missing root yields an empty result rather than a failure.
TEST(HelpPages, ReadsTheTextAndThePicturesThatNameAnObject) {
    struct Case {
        const char* name;
        const char* xml;
        const char* text;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {"text and pictures, any root name",
         "<pages><text>Line one\nLine two</text><pics><pic>help|a</pic><pic>gfx|b</pic></pics></pages>",
         "Line one\nLine two", {"help|a", "gfx|b"}},
        {"a pic without | or with two is left out, the others still show",
         "<help><text>t</text><pics><pic>help|a</pic><pic>assets/help/b.bmp</pic><pic>help|c|d</pic>"
         "<pic>help|e</pic></pics></help>",
         "t", {"help|a", "help|e"}},
        {"a pic with an empty part is left out", "<help><text>t</text><pics><pic>|a</pic><pic>help|</pic></pics></help>",
         "t", {}},
        {"no pics", "<help><text>t</text></help>", "t", {}},
        {"no text", "<help><pics><pic>help|a</pic></pics></help>", "", {"help|a"}},
        {"no root", "", "", {}},
    };
    for (const Case& c : cases) {
        // All rows share one test, so the trace labels any failure with its row's name.
        SCOPED_TRACE(c.name);
        const HelpPages pages = read_help_pages(parse_xml_text(c.xml));
        EXPECT_EQ(pages.text, c.text);
        EXPECT_EQ(names_of(pages.pictures), c.pictures);
    }
}

// The fake offers the three help bitmaps at 128x96. show_controls_help must show exactly one
// message with no title and size 0, and it must ask for the pictures in this order. It must also
// hand three page pictures to the screen, each with a bitmap and alpha off.
TEST(HelpPages, OurControlsHelpShowsItsTextWithAPictureAPage) {
    load_rules_once();
    FakePictures pictures;
    for (const char* name : {"help/help_map", "help/help_stack", "help/help_keys"})
        pictures.available[name] = {128, 96};
    // The scope installs the fake for the rest of the test, so show_controls_help loads its
    // pictures through it.
    qvx::ScopedPictureService picturesScope(pictures);
    FakeTurnServices services;
    show_controls_help();
    ASSERT_EQ(services.screen.messages.size(), 1u);
    const FakePlayScreen::Message& shown = services.screen.messages[0];
    EXPECT_EQ(shown.title, "");
    EXPECT_EQ(shown.size, 0);
    EXPECT_NE(shown.text.find("Ctrl+T"), std::string::npos);
    EXPECT_NE(shown.text.find("Left click"), std::string::npos);
    // Comparing against load_help_pages() ties the shown text to the default help file, which
    // keeps edits to that file from breaking this check. The "Ctrl+T" and "Left click" searches
    // still require those lines to stay in it.
    EXPECT_EQ(shown.text, load_help_pages().text) << "shown as it stands";
    EXPECT_EQ(pictures.resources, (std::vector<std::string>{"help/help_map", "help/help_stack", "help/help_keys"}));
    ASSERT_EQ(services.screen.pagePictures.size(), 3u);
    for (const qvx::DialogPicture& picture : services.screen.pagePictures) {
        EXPECT_NE(picture.bitmap, nullptr);
        EXPECT_FALSE(picture.alpha);
    }
}

// A missing file yields empty text and no pictures, and an Error line that names the file. The
// Error-level capture is there to catch that line.
TEST(HelpPages, WithoutTheFileTheDialogShowsNothing) {
    FakeTurnServices services;
    LogCapture log(zul::eLogError);
    const HelpPages pages = load_help_pages("assets/help/no_such_file.xml");
    EXPECT_EQ(pages.text, "");
    EXPECT_TRUE(pages.pictures.empty());
    EXPECT_TRUE(log.contains("no_such_file.xml")) << log.text();
}

// The text is the description, a " \n " spacer line, and then cooldown, energy (epCost) and moves
// (mpCost), each on a line starting with a space. Type, use type and stackability follow, joined
// by ", ".
TEST(SkillInfo, TheTextOfASkill) {
    qvx::Skill skill;
    skill.description = "Heals the wounded.";
    skill.cooldown = 2;
    skill.epCost = 3;
    skill.mpCost = 4;
    skill.type = eGlobalSkill;
    skill.useType = eUserActivatedSkill;
    skill.stackable = eNonStackableSkill;
    EXPECT_EQ(skill_info_text(skill),
              "Heals the wounded.\n \n Cooldown: 2\n Energy: 3\n Moves: 4\n Global, User Activated, Not Stackable");
    skill.type = eBattleSkill;
    skill.useType = ePassiveSkill;
    skill.stackable = eStackableSkill;
    EXPECT_EQ(skill_info_text(skill), "Heals the wounded.\n \n Cooldown: 2\n Energy: 3\n Moves: 4\n Battle, Passive, Stackable");
    skill.useType = eActiveSkill;
    EXPECT_NE(skill_info_text(skill).find("Battle, Passive, "), std::string::npos) << "an active skill reads as passive";
}

// The result must be exactly the visible entries of unit_skills, ordered by compare_skill_names.
// Counting the visible skills in the pool separately proves none is dropped. The strict less-than
// proves the rules hold at least one hidden skill, so the filter is really exercised.
TEST(SkillInfo, OnlyVisibleSkillsByName) {
    load_rules_once();
    const std::vector<const qvx::Skill*> skills = visible_skills_by_name();
    ASSERT_FALSE(skills.empty());
    EXPECT_TRUE(std::is_sorted(skills.begin(), skills.end(), compare_skill_names));
    for (const qvx::Skill* skill : skills)
        EXPECT_TRUE(skill->visible) << skill->name;
    const auto visible = std::count_if(unit_skills.begin(), unit_skills.end(),
                                       [](const std::shared_ptr<qvx::Skill>& skill) { return skill->visible; });
    // count_if returns a signed difference type, so the size is cast to keep both sides of the
    // comparison signed.
    EXPECT_EQ(static_cast<long>(skills.size()), visible);
    EXPECT_LT(skills.size(), unit_skills.size()) << "our rules hide some skills";
}

// The fake screen's listPicks answer the list dialog, first with 2 and then with 0. Each pick
// shows a message titled with that skill's name and carrying its info text. The list then reopens
// with the pick selected, and the third list shown is the one the player closes.
TEST(SkillInfo, EachPickIsExplainedAndTheListComesBackWhereItWas) {
    load_rules_once();
    const std::vector<const qvx::Skill*> skills = visible_skills_by_name();
    ASSERT_GE(skills.size(), 3u);
    FakeTurnServices services;
    services.screen.listPicks = {2, 0};
    show_skill_info();

    const auto& lists = services.screen.lists;
    ASSERT_EQ(lists.size(), 3u) << "the list, again after each text, closed the third time";
    EXPECT_EQ(lists[0].title, "Skill info");
    EXPECT_TRUE(lists[0].cancellable);
    EXPECT_EQ(lists[0].selected, -1);
    EXPECT_EQ(lists[0].firstVisibleRow, 0) << "starts at the top";
    ASSERT_EQ(lists[0].entries.size(), skills.size());
    for (size_t i = 0; i < skills.size(); ++i)
        EXPECT_EQ(lists[0].entries[i], skills[i]->name);
    EXPECT_EQ(lists[1].selected, 2);
    // The reopened list's first visible row equals the picked index 2, so the player comes back to
    // where they left rather than to the top.
    EXPECT_EQ(lists[1].firstVisibleRow, 2) << "the scroll position the player left";
    EXPECT_EQ(lists[2].selected, 0);

    ASSERT_EQ(services.screen.messages.size(), 2u);
    EXPECT_EQ(services.screen.messages[0].title, skills[2]->name);
    EXPECT_EQ(services.screen.messages[0].text, skill_info_text(*skills[2]));
    EXPECT_EQ(services.screen.messages[1].title, skills[0]->name);
}

}  // namespace
}  // namespace qvtest
