// The user messages: the game's own file gives every identifier a text; a file of ours is
// read as written (a repeated identifier keeps its later text, no messages leaves every one
// unknown) or refused with the error that stops start-up.
#include <gtest/gtest.h>

#include <functional>

#include "app/common/user_messages.h"
#include "support/temp_dir.h"
#include "world/exceptions.h"
#include "zul/log_capture.h"

namespace {

// `QV_SOURCE_DIR` points the test at the messages file in the source tree, the one the game uses.
const std::string kShippedFile = std::string(QV_SOURCE_DIR) + "/assets/messages/user_messages.xml";

class UserMessages : public ::testing::Test {
protected:
    // The messages are global state; clearing them after each test keeps one test's texts out of
    // the next.
    void TearDown() override { clear_user_messages(); }

    // Every call writes the same file name, replacing the previous contents.
    std::string file(const std::string& bytes) { return dir_.write("messages.xml", bytes); }

    qvtest::TempDir dir_;
};

TEST_F(UserMessages, TheGamesFileGivesEveryIdentifierItsOwnText) {
    init_messages(kShippedFile);
    // The shipped file must know 49 identifiers, and each must have its own nonempty text, not the
    // unknown-error fallback.
    ASSERT_EQ(49u, user_message_ids().size());
    for (const auto& [name, id] : user_message_ids()) {
        SCOPED_TRACE(name);
        EXPECT_NE("Unknown error!", get_user_message(id));
        EXPECT_FALSE(get_user_message(id).empty());
    }
    EXPECT_EQ(48, user_message_ids().at("eMsg_UseIndirectFire_Warning"));
    EXPECT_EQ(0, user_message_ids().at("eMsg_UnknownError"));
    EXPECT_EQ(36, user_message_ids().at("eMsg_CanNotFindPath"));

    // Written plainly: no empty-element tags, nothing after the root's end tag.
    const std::string bytes = qvtest::TempDir::read(kShippedFile);
    // The file has no empty-element tag anywhere and ends exactly at the root's end tag, with not
    // even a newline after it.
    EXPECT_EQ(std::string::npos, bytes.find("/>"));
    const std::string end = "</messages>";
    ASSERT_GE(bytes.size(), end.size());
    EXPECT_EQ(end, bytes.substr(bytes.size() - end.size()));
}

TEST_F(UserMessages, ShowingOnePostsItsTextUnchanged) {
    // The doubled spaces and the percent sign must reach the log as written.
    init_messages(file("<m><msg><id>eMsg_UseIndirectFire_Warning</id>"
                       "<text>Only  by  volleys: 100% sure</text></msg></m>"));
    qvtest::LogCapture log;
    show_user_message(eMsg_UseIndirectFire_Warning);
    EXPECT_TRUE(log.contains("Only  by  volleys: 100% sure")) << log.text();
}

TEST_F(UserMessages, FilesAreReadAsWrittenOrRefused) {
    const struct {
        const char* name;
        std::string xml;
        std::function<void()> check;  // for a file that loads
        const char* error;            // the refusal's text, for one that does not
    } cases[] = {
        {"a repeated identifier keeps the later text",
         "<m><msg><id>eMsg_GoodDeed</id><text>first</text></msg>"
         "<MSG><id>eMsg_GoodDeed</id><text>second</text></MSG></m>",
         [] {
             // The message element is matched without case, so <MSG> is read like <msg>, and the
             // later text replaces the first.
             EXPECT_EQ("second", get_user_message(eMsg_GoodDeed));
             // An identifier the file does not mention falls back to the unknown-error text.
             EXPECT_EQ("Unknown error!", get_user_message(eMsg_EvilDeed));
         },
         nullptr},
        {"no messages: every one is unknown", "<m><note>nothing</note></m>",
         [] {
             for (int id = 0; id < eMsg_Count; ++id)
                 EXPECT_EQ("Unknown error!", get_user_message(id)) << id;
         },
         nullptr},
        {"an identifier nobody knows", "<m><msg><id>eMsg_Foo</id><text>x</text></msg></m>", nullptr,
         "Bad Xml value in: <id>"},
        {"an identifier in the wrong letter case", "<m><msg><id>emsg_gooddeed</id><text>x</text></msg></m>",
         nullptr, "Bad Xml value in: <id>"},
        {"a message without text", "<m><msg><id>eMsg_GoodDeed</id></msg></m>", nullptr,
         "<text> not found in <msg>"},
        {"a message without identifier", "<m><msg><text>x</text></msg></m>", nullptr, "<id> not found in <msg>"},
        {"no root", "", nullptr, "messages.xml not found!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so texts from an earlier case cannot satisfy a later check.
        clear_user_messages();
        const std::string path = file(c.xml);
        // A case with no error text must load and then pass its own check.
        if (c.error == nullptr) {
            init_messages(path);
            c.check();
            continue;
        }
        try {
            init_messages(path);
            ADD_FAILURE() << "loaded";
        } catch (const qvx::QuorvaneExceptionBase& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.error)) << e.what();
        }
    }
    // The two refusals are the reader's own kinds.
    EXPECT_THROW(init_messages(file("<m><msg><id>eMsg_Foo</id><text>x</text></msg></m>")),
                 qvx::BadXmlValueException);
    // A missing child element throws the tag-not-found kind, while an unknown identifier throws
    // the bad-value kind.
    EXPECT_THROW(init_messages(file("<m><msg><id>eMsg_GoodDeed</id></msg></m>")), qvx::XmlTagNoFoundException);
}

}  // namespace
