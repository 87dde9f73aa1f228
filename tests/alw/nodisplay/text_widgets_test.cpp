// The text widgets' logic without a window: the text input's filters, editing keys, caret and
// scrolling view, and the paged text's pages. Keys are handed to the field as the dialog
// player hands them (MSG_CHAR, scancode in the high byte, character in the low byte), and
// the fonts are made straight from the face files, so Allegro is never started.
#include <gtest/gtest.h>

#include <allegro.h>

#include <memory>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/font.h"
#include "alw/text_input.h"
#include "alw/ttf_layer.h"
#include "zul/exceptions.h"

namespace {

class TextWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The TrueType layer is started by itself and the face loaded from its file, so no Allegro
        // system or window is needed; the path is relative to the working directory.
        ASSERT_EQ(alw::ttf::init(), 0);
        alw::ttf::Face* face = alw::ttf::load_face("assets/fonts/library/DejaVuSerifCondensed.ttf");
        ASSERT_NE(face, nullptr);
        font = std::make_unique<alw::Font>("Sylfaen", 15, 0, face);
    }
    void TearDown() override {
        // The font is released before the TrueType layer is shut down.
        font.reset();
        alw::ttf::exit();
    }

    std::unique_ptr<alw::Font> font;
};

// ---- Text input

std::vector<std::pair<int, int>> g_keys;
// Records each key the field hands on as its classifyKey code and its character; field() clears
// the list for each new field.
void record_key(alw::AllegroDialogBase*, alw::TextInputProc*, int code, int character) {
    g_keys.emplace_back(code, character);
}

class TextInputLogicTest : public TextWidgetsTest {
protected:
    // Each field is 24 pixels high, 200 wide unless given, and reports its keys to record_key.
    std::unique_ptr<alw::TextInputProc> field(int maxLength, int filter, int width = 200, const std::string& text = "") {
        g_keys.clear();
        auto input = std::make_unique<alw::TextInputProc>(font.get(), "field", maxLength, zul::Rect(0, 0, width, 24),
                                                          text, filter);
        input->setKeyHandler(record_key);
        return input;
    }
    // The message the player sends for a key.
    static int key(alw::TextInputProc& input, int scancode, int character) {
        // Packs the key as the dialog player does: KEY_A with 'a' gives (KEY_A << 8) | 'a'.
        return input.defaultProc(MSG_CHAR, input.ownDialog(), (scancode << 8) | character);
    }
    static void typeText(alw::TextInputProc& input, const std::string& text) {
        // Every character goes with scancode KEY_A, so only the low byte decides; the unsigned
        // char cast keeps bytes above 127 from turning negative and filling the scancode byte with
        // ones.
        for (char c : text)
            key(input, KEY_A, static_cast<unsigned char>(c));
    }
};

TEST_F(TextInputLogicTest, FiltersAcceptASCIIClassesOnly) {
    struct Case {
        const char* name;
        int filter;
        std::string accepted;
        std::string refused;
    };
    // Bytes above 127, which the filters 0 to 4 each refuse.
    const std::string high = "\xE9\x80\xFF";
    const Case cases[] = {
        {"0 printable and white space", 0, "a Z9!~_ \t", high},
        {"1 digits", 1, "0189", "a -" + high},
        {"2 letters and white space", 2, "aZ ", "9_." + high},
        {"3 letters, digits, white space", 3, "aZ9 ", "_.-!" + high},
        {"4 names", 4, "aZ9 _.-", "!/~" + high},
        {"other values take every byte", 7, "a!" + high, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (char ch : c.accepted)
            EXPECT_TRUE(alw::TextInputProc::accepts(c.filter, static_cast<unsigned char>(ch))) << int(static_cast<unsigned char>(ch));
        for (char ch : c.refused)
            EXPECT_FALSE(alw::TextInputProc::accepts(c.filter, static_cast<unsigned char>(ch))) << int(static_cast<unsigned char>(ch));
    }
}

TEST_F(TextInputLogicTest, EditingKeysByScancode) {
    struct Case {
        int scancode;
        int code;
    };
    // The codes are 0 backspace, 1 Enter, 2 Delete, 3 Left, 4 Right, 5 End, 6 Home; the keypad
    // Enter and Delete fall into 7 with every other key.
    for (const Case& c : {Case{KEY_BACKSPACE, 0}, Case{KEY_ENTER, 1}, Case{KEY_DEL, 2}, Case{KEY_LEFT, 3},
                          Case{KEY_RIGHT, 4}, Case{KEY_END, 5}, Case{KEY_HOME, 6}, Case{KEY_ENTER_PAD, 7},
                          Case{KEY_DEL_PAD, 7}, Case{KEY_A, 7}})
        EXPECT_EQ(alw::TextInputProc::classifyKey(c.scancode), c.code) << c.scancode;
}

TEST_F(TextInputLogicTest, MaximumLengthAndFilterKeepTheText) {
    auto input = field(2, alw::TextInputProc::eDigits);
    // "1" and "2" fill the two places; "a" is refused by the digit filter and not handed on, while
    // "3" is handed on but finds the text full, which gives three recorded keys.
    typeText(*input, "12a3");
    EXPECT_EQ(input->getText(), "12");
    EXPECT_EQ(g_keys.size(), 3u) << "the letter never reaches the handler";
    input->setText("98765");
    EXPECT_EQ(input->getText(), "98") << "setText cuts too";
    EXPECT_EQ(input->getCaret(), 2) << "and leaves the caret";
}

// Trace: "hello" leaves the caret at 5; two Lefts put it at 3; backspace removes the "l" at 2,
// leaving the caret at 2; Delete removes the "l" now at 2; "X" goes in at 2.
TEST_F(TextInputLogicTest, EditingKeysMoveTheCaretAndEditAtIt) {
    auto input = field(10, alw::TextInputProc::ePrintable);
    typeText(*input, "hello");
    key(*input, KEY_LEFT, 0);
    key(*input, KEY_LEFT, 0);
    EXPECT_EQ(input->getCaret(), 3);
    key(*input, KEY_BACKSPACE, 8);
    EXPECT_EQ(input->getText(), "helo");
    EXPECT_EQ(input->getCaret(), 2);
    key(*input, KEY_DEL, 127);
    EXPECT_EQ(input->getText(), "heo");
    typeText(*input, "X");
    EXPECT_EQ(input->getText(), "heXo") << "inserted at the caret";
    key(*input, KEY_HOME, 0);
    EXPECT_EQ(input->getCaret(), 0);
    key(*input, KEY_BACKSPACE, 8);
    EXPECT_EQ(input->getText(), "heXo") << "backspace at 0 changes nothing";
    key(*input, KEY_END, 0);
    EXPECT_EQ(input->getCaret(), 4);
    key(*input, KEY_DEL, 127);
    EXPECT_EQ(input->getText(), "heXo") << "delete at the end changes nothing";
    // The last three keys were backspace, End and Delete, so index size - 3 is the backspace typed
    // at 0.
    EXPECT_EQ(g_keys[g_keys.size() - 3].first, 0) << "but the handler hears backspace";
    EXPECT_EQ(g_keys.back().first, 2) << "and delete";
    key(*input, KEY_ENTER, 13);
    EXPECT_EQ(g_keys.back().first, 1) << "Enter only reaches the handler";
    EXPECT_EQ(input->getText(), "heXo");
}

// Escape and the keys without a character that the field does not edit with go on to the
// dialog (Cancel's shortcut, F1's screenshot), in a disabled field too.
TEST_F(TextInputLogicTest, ControlKeysAndTheKeypadEnterAreSwallowedAndEscapeAndFunctionKeysAreLeftToTheDialog) {
    struct Case {
        const char* name;
        int scancode;
        int character;
        int answer;
    };
    const Case cases[] = {
        {"Tab", KEY_TAB, 9, D_USED_CHAR},         {"Up", KEY_UP, 0, D_USED_CHAR},
        {"Down", KEY_DOWN, 0, D_USED_CHAR},       {"keypad Enter", KEY_ENTER_PAD, 13, D_USED_CHAR},
        {"Escape", KEY_ESC, 27, D_O_K},           {"F1", KEY_F1, 0, D_O_K},
        {"F12", KEY_F12, 0, D_O_K},               {"Page Up", KEY_PGUP, 0, D_O_K},
        {"Insert", KEY_INSERT, 0, D_O_K},
    };
    // The same answers are expected whether the field is enabled or not.
    for (const bool enabled : {true, false}) {
        auto input = field(10, alw::TextInputProc::ePrintable);
        input->setEnabled(enabled);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enabled ? "" : " (disabled)"));
            EXPECT_EQ(key(*input, c.scancode, c.character), c.answer);
        }
        // None of these keys is handed to the key handler, and none changes the text.
        EXPECT_TRUE(g_keys.empty());
        EXPECT_EQ(input->getText(), "");
    }
}

TEST_F(TextInputLogicTest, DisabledFieldIgnoresAcceptedKeysAndStillSwallowsRefusedOnes) {
    auto input = field(10, alw::TextInputProc::eDigits);
    input->setEnabled(false);
    // A disabled field passes the keys it would accept back to the dialog with D_O_K, but still
    // swallows a key its filter refuses.
    EXPECT_EQ(key(*input, KEY_1, '1'), D_O_K);
    EXPECT_EQ(key(*input, KEY_BACKSPACE, 8), D_O_K);
    EXPECT_EQ(key(*input, KEY_A, 'a'), D_USED_CHAR);
    EXPECT_EQ(input->getText(), "");
    EXPECT_TRUE(g_keys.empty());
}

TEST_F(TextInputLogicTest, LongTextScrollsSoThatTheCaretStaysVisible) {
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    auto input = field(40, alw::TextInputProc::ePrintable, 60, text);
    // The width passed to getVisibleText is the field's width less 8.
    const int usable = 60 - 8;
    key(*input, KEY_END, 0);
    EXPECT_EQ(input->getCaret(), static_cast<int>(text.size()));
    // Twenty-six letters do not fit the narrow field, so End moves the view past the first
    // character.
    EXPECT_GT(input->getView(), 0);
    const std::string shown = input->getVisibleText(usable);
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 'z') << "the last characters are visible";
    EXPECT_LT(font->getTextWidth(shown), usable);
    key(*input, KEY_HOME, 0);
    EXPECT_EQ(input->getView(), 0);
    EXPECT_EQ(input->getVisibleText(usable).front(), 'a');
    // Left past the view pulls the view along.
    key(*input, KEY_END, 0);
    const int view = input->getView();
    // Presses Left until the caret is one place left of the view, from the end: caret - view + 1
    // presses; the view must then follow the caret.
    for (int i = input->getCaret(); i > view - 1 && i > 0; --i)
        key(*input, KEY_LEFT, 0);
    EXPECT_EQ(input->getView(), input->getCaret());
    // checkInvariant throws if the caret and the view no longer fit together.
    EXPECT_NO_THROW(input->checkInvariant());
    input->resetCaret();
    EXPECT_EQ(input->getCaret(), 0);
    EXPECT_EQ(input->getView(), 0);
}

TEST_F(TextInputLogicTest, VisibleTextIsEmptyWhenNotOneCharacterFits) {
    auto input = field(10, alw::TextInputProc::ePrintable, 200, "Wide");
    // One pixel holds not even the first character, so nothing is shown; 1000 pixels hold the
    // whole word.
    EXPECT_EQ(input->getVisibleText(1), "");
    EXPECT_EQ(input->getVisibleText(1000), "Wide");
}

// A masked field shows a star per character, scrolls as the stars do, and keeps its text.
TEST_F(TextInputLogicTest, AMaskedFieldShowsOneStarPerCharacter) {
    auto input = field(40, alw::TextInputProc::ePrintable, 60, "");
    input->setMasked(true);
    for (const auto& k : {std::make_pair(KEY_A, 'a'), std::make_pair(KEY_B, 'b'), std::make_pair(KEY_C, 'c')})
        key(*input, k.first, k.second);
    EXPECT_EQ(input->getText(), "abc");
    EXPECT_EQ(input->getVisibleText(1000), "***");
    key(*input, KEY_BACKSPACE, 8);
    EXPECT_EQ(input->getVisibleText(1000), "**");
    // Thirty characters are within the maximum of 40, so the text is kept whole.
    input->setText(std::string(30, 'w'));
    key(*input, KEY_END, 0);
    const std::string shown = input->getVisibleText(60 - 8);
    EXPECT_EQ(shown, std::string(shown.size(), '*'));
    EXPECT_LT(shown.size(), 30u);
    input->setMasked(false);
    // Unmasked, the text is shown from the view that the stars left, so 30 - view letters "w".
    EXPECT_EQ(input->getVisibleText(1000), std::string(30 - input->getView(), 'w'));
}

// ---- Paged text

int g_next_pages = 0;
// Counts the next-page callbacks across nextPage calls; reset before use.
void count_next(alw::AllegroDialogBase*) { ++g_next_pages; }

TEST_F(TextWidgetsTest, PagesOfAWrappedText) {
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += (i > 1 ? "\n" : "") + std::string("Line ") + std::to_string(i);
    // A page is exactly the height of a 4-line block, so 10 lines make pages of 4, 4 and 2, which
    // gives 3 pages.
    const int page = font->getTextBlockHeight(4, 2);
    alw::StaticText paged(font.get(), text, 0, zul::Point(0, 0), 300, page, nullptr, count_next);
    EXPECT_EQ(paged.getLinesPerPage(), 4);
    EXPECT_EQ(paged.getPageCount(), 3);
    EXPECT_EQ(paged.getPageNumber(), 1);
    EXPECT_EQ(paged.w, 300);
    EXPECT_EQ(paged.h, page);
    EXPECT_EQ(paged.getTextHeight(), font->getTextBlockHeight(10, 2));
    g_next_pages = 0;
    paged.nextPage();
    paged.nextPage();
    paged.nextPage();
    EXPECT_EQ(paged.getPageNumber(), 3);
    // Three nextPage calls from page 1 reach page 3 after two turns; the third call turns no page
    // and does not call back.
    EXPECT_EQ(g_next_pages, 2) << "no turn past the last page";
    paged.setText(text + "\nLine 11", 300, 0);
    EXPECT_EQ(paged.getPageNumber(), 3) << "a new text keeps the page";
    EXPECT_EQ(paged.getMaxHeight(), page) << "a page height below 1 keeps the old one";
    // Eleven lines now fit in each page of the same height; the page number stays 3 and prevPage
    // below still moves it to 2.
    EXPECT_EQ(paged.getLinesPerPage(), 11);
    EXPECT_EQ(paged.getPageCount(), 0) << "one page of every line";
    paged.prevPage();
    EXPECT_EQ(paged.getPageNumber(), 2);

    alw::StaticText own(font.get(), "Short words\nand a longer second line", 0, zul::Point(0, 0), 0, 0, nullptr, nullptr);
    // With width 0 the widget takes the width of its widest line.
    EXPECT_EQ(own.getTextWidth(), font->getTextWidth("and a longer second line")) << "width 0: the text's own";
    EXPECT_EQ(own.getPageCount(), 0);
}

}  // namespace
