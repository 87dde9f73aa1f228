// The menu bar's "Help" in the program's window on two_fords (1024 x 768, the menu row at
// (10, 745)), by real clicks and keys: "Controls" shows our help pages with their pictures,
// "Skills" lists the visible skills, explains the one picked and comes back to it until closed.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/list_box.h"
#include "alw/widgets.h"
#include "app/common/help_pages.h"
#include "app/game_fonts.h"
#include "app/resolution_config.h"
#include "play/board_dialogs.h"
#include "play/choice_dialogs.h"
#include "play_hands.h"
#include "rules/skill.h"

namespace help_menu_test {

class HelpMenu : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
        // The program's own message doors (the fixture's leave a turn's messages unshown).
        program_ = std::make_unique<qvx::ScopedPlayScreenService>(doors_);
    }
    void TearDown() override {
        program_.reset();
        PlayHands::TearDown();
    }

    // "Help", then the entry of its menu (0 "Controls", 1 "Skills").
    void chooseHelp(int entry) { chooseFromBar(3, entry); }
    game::ShellPlayScreenService doors_;
    std::unique_ptr<qvx::ScopedPlayScreenService> program_;
};

TEST_F(HelpMenu, ControlsShowsOurHelpPagesWithTheirPictures) {
    const HelpPages pages = load_help_pages();
    ASSERT_FALSE(pages.text.empty());
    ASSERT_EQ(3u, pages.pictures.size());
    std::string shownText;
    int pageCount = 0;
    bool picture = false;
    withHands([&] {
        chooseHelp(0);
        ASSERT_TRUE(waitFor<SmartInfoDialogEx>()) << "no help board";
        shot("help_controls");
        reads_.atTop<SmartInfoDialogEx>([&](SmartInfoDialogEx& help) {
            shownText = help.getTextComponent()->getText();
            pageCount = help.getTextComponent()->getPageCount();
            picture = help.getPictureComponent() != nullptr;
        });
        key("Return");
    });
    EXPECT_EQ(pages.text, shownText);
    EXPECT_EQ(3, pageCount) << "a page a picture";
    EXPECT_TRUE(picture);
}

TEST_F(HelpMenu, SkillsExplainsThePickedSkillAndComesBackToItUntilClosed) {
    const std::vector<const qvx::Skill*> skills = visible_skills_by_name();
    ASSERT_GT(skills.size(), 3u);
    std::vector<std::string> listed;
    std::string title;
    std::string text;
    int selectedAgain = -1;
    bool closed = false;
    withHands([&] {
        chooseHelp(1);
        ASSERT_TRUE(waitFor<ListControlDialog>()) << "no skill list";
        std::string listTitle;
        zul::Point third;
        reads_.atTop<ListControlDialog>([&](ListControlDialog& list) {
            listTitle = list.getName();
            for (alw::DialogComponent* component : list.getComponents())
                if (auto* entries = dynamic_cast<alw::ListProc*>(component))
                    listed = entries->getItems();
            // The third row of the list (20, 20 in the dialog, rows of the font's height).
            const int row = get_font_sylfaen15()->getHeight();
            third = zul::Point(list.getX() + 60, list.getY() + 21 + 2 * row + row / 2);
        });
        EXPECT_EQ("Skill info", listTitle);
        click(third);
        key("Return");
        ASSERT_TRUE(waitFor<SmartInfoDialogEx>()) << "no explanation";
        shot("help_skill");
        reads_.atTop<SmartInfoDialogEx>([&](SmartInfoDialogEx& info) {
            title = info.getName();
            text = info.getTextComponent()->getText();
        });
        key("Return");
        ASSERT_TRUE(waitFor<ListControlDialog>()) << "the list did not come back";
        reads_.atTop<ListControlDialog>([&](ListControlDialog& again) { selectedAgain = again.getSelection().first; });
        key("Escape");
        closed = qvtest::wait_until([&] { return noDialog(); }, 10000);
    });
    ASSERT_EQ(skills.size(), listed.size());
    for (std::size_t i = 0; i < skills.size(); ++i)
        EXPECT_EQ(skills[i]->name, listed[i]);
    EXPECT_EQ(skills[2]->name, title);
    EXPECT_EQ(skill_info_text(*skills[2]), text);
    EXPECT_EQ(2, selectedAgain) << "back at the skill explained";
    EXPECT_TRUE(closed);
}

}  // namespace help_menu_test
