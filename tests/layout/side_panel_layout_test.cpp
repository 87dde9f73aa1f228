// The side panel of two_fords' first army at both screen sizes, its units all selected: its
// table (nine figures, "Summary of effects:" and three effects) is longer than the panel at
// 800 x 600, where the panel still shows at least 12 rows: the nine figures, the summary's
// label and the first effect, each label at the panel's left margin and its value ending at the
// right margin on the same line, in the table's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/resolution_config.h"
#include "app/common/selection.h"
#include "army/army.h"
#include "army/info_table.h"
#include "army/unit.h"
#include "rules/effect_template.h"
#include "layout_fixture.h"
#include "play_layout_fixture.h"
#include "world/message_log.h"
#include "world/player.h"

namespace {

using qvtest::CapturedFrame;
using qvtest::CapturedText;
using qvtest::ScreenSize;

class SidePanelLayout : public qvtest::PlayScreenLayout {};

TEST_P(SidePanelLayout, TheFirstArmysPanelShowsItsNineFiguresAndItsFirstEffect) {
    const std::shared_ptr<ResolutionConfig> layout = get_resolution_config();
    ASSERT_TRUE(layout);
    // The army's rows as the panel prints them: empty rows closed up, labels capitalised.
    std::vector<InfoRow> rows;
    {
        std::lock_guard<std::recursive_mutex> guard(game::get_scene_mutex());
        const auto armies = PlayerUtil::getPlayerArmies(*current_player);
        ASSERT_FALSE(armies.empty());
        selected_army = armies.front();
        selected_army->selectAll();
        // Whether a patriot is heartened at the start is a roll of the game's dice: one is, as
        // the first effect of the summary.
        const std::vector<Unit*> units = selected_army->getUnits();
        ASSERT_FALSE(units.empty());
        if (std::none_of(units.begin(), units.end(),
                         [](const Unit* unit) { return unit->effects.has(eFightingInHomelandEffect); }))
            units.front()->addEffect(eFightingInHomelandEffect, 1);
        if (messanger)
            messanger->clear();
        InfoTable table;
        selected_army->describe(table);
        for (InfoRow row : table.getRows()) {
            if (row.label.empty() && row.value.empty())
                continue;
            row.label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(row.label[0])));
            rows.push_back(row);
        }
    }
    // Nine figures, the summary's label, "Fighting in Homeland" and two effects more.
    ASSERT_GE(rows.size(), 13u);
    ASSERT_EQ("Selected:", rows[0].label);
    ASSERT_EQ("Upkeep:", rows[8].label);
    ASSERT_EQ("Summary of effects:", rows[9].label);
    ASSERT_EQ("Fighting in Homeland", rows[10].label);
    settle();
    const CapturedFrame shot = shoot();
    check("side panel: two_fords' first army", shot);

    const zul::Point& at = layout->infoPos;
    const zul::Rect panel(at.x, at.y, at.x + layout->infoSize.x, at.y + layout->infoSize.y);
    const int labelX = at.x + layout->infoMargin;
    const int valueX = at.x + layout->infoSize.x - layout->infoMargin;
    std::vector<const CapturedText*> labels;
    std::vector<const CapturedText*> values;
    for (const CapturedText& text : shot.texts) {
        if (text.covered || text.widget >= 0 || !qvtest::contains(panel, text.box))
            continue;
        if (text.box.x1 == labelX)
            labels.push_back(&text);
        else if (text.box.x2 == valueX)
            values.push_back(&text);
    }
    EXPECT_GE(labels.size(), 12u) << "rows on the panel";
    // The rows up to the first effect, each on its own line below the one before.
    int above = -1;
    for (std::size_t i = 0; i <= 10; ++i) {
        const InfoRow& row = rows[i];
        const CapturedText* label = nullptr;
        for (const CapturedText* text : labels)
            if (text->text == row.label)
                label = text;
        if (!label) {
            ADD_FAILURE() << "\"" << row.label << "\" is not on the panel";
            continue;
        }
        EXPECT_GT(label->box.y1, above) << "\"" << row.label << "\" stands above the row before it";
        above = label->box.y1;
        if (row.value.empty())
            continue;
        bool beside = false;
        for (const CapturedText* text : values)
            beside = beside || (text->text == row.value && text->box.y1 == label->box.y1);
        EXPECT_TRUE(beside) << "\"" << row.label << "\" without \"" << row.value << "\" on its line";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SidePanelLayout, ::testing::Values(ScreenSize{1024, 768}, ScreenSize{800, 600}),
                         qvtest::size_name);

}  // namespace
