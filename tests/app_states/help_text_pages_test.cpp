// Our controls help as the picture message pages it: the text box of the normal picture
// message (its "dialog480x360" with a 128 x 128 picture and no title leaves 317 x 280 pixels of
// text) in the dialog's Sylfaen 15. The text fills three pages, each beginning with the topic
// of its picture: the map, the stack, the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/font.h"
#include "alw/ttf_layer.h"
#include "app/common/help_pages.h"

namespace {

TEST(HelpTextPages, OurHelpFillsThreePagesEachWithItsPicture) {
    ASSERT_EQ(alw::ttf::init(), 0);
    alw::ttf::Face* face = alw::ttf::load_face("assets/fonts/library/DejaVuSerifCondensed.ttf");
    ASSERT_NE(face, nullptr);
    {
        alw::Font font("Sylfaen", 15, 0, face);
        const HelpPages pages = load_help_pages();
        alw::StaticText text(&font, pages.text, 0, zul::Point(153, 20), 317, 280, nullptr, nullptr);
        ASSERT_EQ(text.getPageCount(), 3);
        const std::vector<std::string> topics = {"THE MAP", "THE STACK", "KEYS WITH CTRL"};
        const std::vector<std::string> pictures = {"help_map", "help_stack", "help_keys"};
        ASSERT_EQ(pages.pictures.size(), topics.size());
        for (size_t page = 0; page < topics.size(); ++page) {
            SCOPED_TRACE(topics[page]);
            EXPECT_EQ(text.getLines().at(page * text.getLinesPerPage()).text, topics[page]);
            EXPECT_EQ(pages.pictures[page].datafile, "help");
            EXPECT_EQ(pages.pictures[page].object, pictures[page]);
        }
    }
    alw::ttf::exit();
}

}  // namespace
