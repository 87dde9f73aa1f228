// Dialogs one over another on two_fords' play screen, by real clicks in the program's window:
// the board under a question asked from its button takes the first click after the question.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "alw/button.h"
#include "alw/dialog_component.h"
#include "app/common/end_turn.h"
#include "app/shell_services.h"
#include "app_states/built_dialogs.h"
#include "play/small_dialogs.h"
#include "play/turn_dialogs.h"
#include "play_hands.h"

namespace stacked_dialogs_test {

using qvtest::BuiltDialogs;

class StackedDialogs : public qvtest::PlayHands {
protected:
    void SetUp() override {
        PlayHands::SetUp();
        startTwoFords();
    }
    void TearDown() override {
        end_turn_dialog_open = false;
        PlayHands::TearDown();
    }
    // The middle of the dialog's button (by name; without one, its Ok or Cancel button), read
    // in a frame.
    template <class T>
    zul::Point buttonOf(const std::string& name, bool cancel = false) {
        zul::Point at(-1, -1);
        EXPECT_TRUE(reads_.atTop<T>([&](T& shown) {
            const alw::DialogComponent* button = nullptr;
            if (!name.empty())
                button = shown.findComponent(name);
            else if (auto* custom = dynamic_cast<CustomBitmapsDialogBase*>(&shown))
                button = cancel ? static_cast<const alw::DialogComponent*>(custom->getCancelButton())
                                : static_cast<const alw::DialogComponent*>(custom->getOkButton());
            if (button)
                at = zul::Point(button->x + button->w / 2, button->y + button->h / 2);
        }));
        return at;
    }
};

// The end-of-turn board's Exit asks "Exit without saving?"; No leaves the board up, and the
// first click on Begin begins the turn.
TEST_F(StackedDialogs, TheBoardTakesTheFirstClickAfterTheQuestionFromItsButton) {
    BuiltDialogs dialogs;
    bool begun = false;
    int clicksOnBegin = 0;
    withHands(
        [&] {
            auto* board = dialogs.wait<EndTurnStateDialog>(0, 10);
            ASSERT_TRUE(board);
            const zul::Point exit = buttonOf<EndTurnStateDialog>("Exit");
            const zul::Point begin = buttonOf<EndTurnStateDialog>("Begin");
            const std::size_t before = dialogs.count();
            click(exit);
            auto* question = dialogs.wait<SmallYesNoDialog>(before, 10);
            ASSERT_TRUE(question);
            click(buttonOf<SmallYesNoDialog>("", true));
            ASSERT_TRUE(BuiltDialogs::gone(question, 10));
            ASSERT_TRUE(settle());
            // Clicked again only should the first click be lost, so that the test ends.
            for (int attempt = 0; attempt < 4 && BuiltDialogs::alive(board); ++attempt) {
                ++clicksOnBegin;
                click(begin);
                BuiltDialogs::gone(board, 5);
            }
        },
        90000, [&] { begun = game::ShellPlayScreenService().endTurnDialog(true); });
    EXPECT_TRUE(begun);
    EXPECT_EQ(1, clicksOnBegin) << "clicks on Begin until it began";
}

}  // namespace stacked_dialogs_test
