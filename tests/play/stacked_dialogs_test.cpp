// Dialogs one over another on two_fords' play screen, by real clicks and keys in the program's
// window: the board under a question asked from its button takes the first click after the
// question; a key is taken once, by the dialog on top: the hero offer that opens after the
// end-of-turn board takes neither an Enter typed before it showed nor the repeats of the Enter
// that closed the board, and the map under the "Bandits" board takes no key.
#include <gtest/gtest.h>

#include <allegro.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "alw/button.h"
#include "alw/dialog_component.h"
#include "app/common/army_move.h"
#include "app/common/end_turn.h"
#include "app/shell_services.h"
#include "app_states/built_dialogs.h"
#include "army/army.h"
#include "play/board_dialogs.h"
#include "play/small_dialogs.h"
#include "play/turn_dialogs.h"
#include "play/unit_offer_dialogs.h"
#include "play_hands.h"
#include "world/game_play_settings.h"
#include "world/map_queries.h"
#include "world/player.h"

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
        qvx::GamePlaySettings::instance.events.emerge = emerge_;
        PlayHands::TearDown();
    }
    // The end-of-turn board, Begin, then (after the door's pause, the computers' turns) the hero
    // offer at the current player's first castle, as a new turn opens it; the hands answer both.
    // False when the player had no castle to offer a hero at.
    bool boardThenHeroOffer(const std::function<void()>& hands, const std::function<void()>& pause) {
        emerge_ = qvx::GamePlaySettings::instance.events.emerge;
        qvx::GamePlaySettings::instance.events.emerge = true;
        const std::vector<City*> castles = PlayerUtil::getPlayerCities(current_player);
        if (castles.empty())
            return false;
        City* castle = castles.front();
        current_player->setGold(5000);
        // No good name: the hero comes for its price. A good name may bring one for nothing,
        // whose offer has no Cancel for the hands' Esc.
        current_player->getReputation().setDeeds(0, 0, 0, 0);
        withHands(hands, 90000, [&] {
            begun_ = game::ShellPlayScreenService().endTurnDialog(true);
            end_turn_dialog_open = false;
            pause();
            game::ShellPlayScreenService().offerEmergingHero(*castle);
        });
        return true;
    }
    bool emerge_ = true;
    bool begun_ = false;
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

// Enter on the board begins the turn; an Enter typed again while the computers play (no frame
// runs) is not the answer to the hero offer that opens then: the offer stays until Esc.
TEST_F(StackedDialogs, AnOfferAfterTheBoardTakesNoEnterTypedBeforeItShowed) {
    BuiltDialogs dialogs;
    std::atomic<bool> typedAhead{false};
    bool offerStayed = false;
    const float gold = 5000;
    ASSERT_TRUE(boardThenHeroOffer(
        [&] {
            auto* board = dialogs.wait<EndTurnStateDialog>(0, 10);
            ASSERT_TRUE(board);
            const std::size_t before = dialogs.count();
            key("Return");
            ASSERT_TRUE(BuiltDialogs::gone(board, 10));
            key("Return");
            typedAhead = qvtest::wait_until([] { return keypressed() != 0; }, 5000);
            auto* offer = dialogs.wait<HireUnitsDialog>(before, 10);
            ASSERT_TRUE(offer) << "the hero offer";
            ASSERT_TRUE(settle(10));
            offerStayed = BuiltDialogs::alive(offer);
            for (int attempt = 0; attempt < 3 && BuiltDialogs::alive(offer); ++attempt) {
                key("Escape");
                BuiltDialogs::gone(offer, 5);
            }
        },
        [&] { qvtest::wait_until([&] { return typedAhead.load(); }, 20000); }));
    EXPECT_TRUE(begun_);
    EXPECT_TRUE(typedAhead) << "the second Enter waited for a dialog";
    EXPECT_TRUE(offerStayed) << "the offer took the Enter typed before it showed";
    EXPECT_EQ(gold, current_player->getGold());
}

// Enter held down on the board: the board begins the turn, and the keyboard's repeats of the
// key, still held when the hero offer opens, do not hire the hero; the offer stays until Esc.
TEST_F(StackedDialogs, AnOfferAfterTheBoardTakesNoRepeatOfTheEnterHeldOnTheBoard) {
    BuiltDialogs dialogs;
    bool offerStayed = false;
    const float gold = 5000;
    ASSERT_TRUE(boardThenHeroOffer(
        [&] {
            auto* board = dialogs.wait<EndTurnStateDialog>(0, 10);
            ASSERT_TRUE(board);
            const std::size_t before = dialogs.count();
            ASSERT_TRUE(qvtest::xdo("keydown Return"));
            const bool gone = BuiltDialogs::gone(board, 10);
            auto* offer = gone ? dialogs.wait<HireUnitsDialog>(before, 10) : nullptr;
            // Held for a second and a half of frames, past the keyboard's repeat delay.
            if (offer)
                settle(90);
            ASSERT_TRUE(qvtest::xdo("keyup Return"));
            ASSERT_TRUE(gone);
            ASSERT_TRUE(offer) << "the hero offer";
            ASSERT_TRUE(settle(10));
            offerStayed = BuiltDialogs::alive(offer);
            for (int attempt = 0; attempt < 3 && BuiltDialogs::alive(offer); ++attempt) {
                key("Escape");
                BuiltDialogs::gone(offer, 5);
            }
        },
        [] {}));
    EXPECT_TRUE(begun_);
    EXPECT_TRUE(offerStayed) << "the offer took a repeat of the Enter held on the board";
    EXPECT_EQ(gold, current_player->getGold());
}

// N and G typed over the "Bandits" board reach neither the bar nor the map: no army is selected
// and the move mode stays off; the board stays until Enter closes it.
TEST_F(StackedDialogs, TheMapUnderTheBanditsBoardTakesNoKey) {
    BuiltDialogs dialogs;
    Army* selectedBefore = selected_army;
    Army* selectedOver = selectedBefore;
    bool moveOver = false;
    bool boardStayed = false;
    withHands(
        [&] {
            auto* board = dialogs.wait<SmartInfoDialogEx>(0, 10);
            ASSERT_TRUE(board);
            ASSERT_TRUE(settle());
            key("n g");
            ASSERT_TRUE(qvtest::wait_until([] { return keypressed() == 0; }, 5000));
            ASSERT_TRUE(settle(6));
            ASSERT_TRUE(reads_.inFrame([&] {
                selectedOver = selected_army;
                moveOver = move_mode;
            }));
            boardStayed = BuiltDialogs::alive(board);
            for (int attempt = 0; attempt < 3 && BuiltDialogs::alive(board); ++attempt) {
                key("Return");
                BuiltDialogs::gone(board, 5);
            }
        },
        90000,
        [] {
            game::ShellPlayScreenService().pictureMessage(
                "Bandits", "Local population is worried about rumors of bandit activity noticed nearby...",
                qvx::DialogPicture(), 0);
        });
    EXPECT_TRUE(boardStayed);
    EXPECT_EQ(selectedBefore, selectedOver) << "N selected an army under the board";
    EXPECT_FALSE(moveOver) << "G switched the move mode on under the board";
}

}  // namespace stacked_dialogs_test
