// Replay files: what is written reads back the same; damaged and foreign files are refused
// with a message and give no record; a failed save throws and keeps the earlier file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/version.h"
#include "army/balance_battle_fixture.h"
#include "army/battle/battle_replay.h"
#include "army/battle/replay_archive.h"
#include "army/battle/replay_file.h"
#include "rules/rule_tables.h"
#include "support/fake_turn_services.h"
#include "support/temp_dir.h"
#include "world/save_archive.h"
#include "zul/log_capture.h"

namespace {

using battle::BattleReplay;

class ReplayFile : public qvtest::BalanceBattleTest {
protected:
    // Two swordsmen of player 1 against an orc warrior of player 2 behind level-1 walls.
    static std::unique_ptr<BattleReplay> record(std::vector<Unit*> attackers = side(2, kSwordsman, 1)) {
        // Every field is set away from its default, so a field lost on loading shows up when the
        // loaded replay is written again and its text compared.
        battle::StaticDefenses walls;
        walls.fireInterval = 2;
        walls.wallLevel = 3;
        walls.castle = true;
        walls.wallTiles = {11, 1, 3, 5, 7, 9};
        // The third list stays empty and is read back through getSecondDefenders; 4242 is the seed
        // the round trip checks.
        return std::make_unique<BattleReplay>(attackers, side(1, kOrcWarrior, 2), std::vector<Unit*>(),
                                              4242, walls);
    }
    // Writes to one fixed file name, so each call overwrites the last; callers keep the returned
    // text, not the file.
    std::string written(const BattleReplay& replay) {
        const std::string path = dir.file("written.rep");
        battle::save_replay(path.c_str(), replay);
        return qvtest::TempDir::read(path);
    }
    // The archive with one number after the version replaced: the record's class information
    // (0, 1), the attackers' list's (2, 3), their count (4), the item version (5), the first
    // attacker's class id (6).
    static std::string withNumber(std::string text, int index, const std::string& value) {
        std::size_t at = text.find(game_version_full()) + game_version_full().size();
        // Each pass moves to the start of the next number and, for numbers before index, on past
        // its end. With index 4 the passes skip numbers 0 to 3 and stop at the start of number 4,
        // the attackers' count.
        for (int number = 0; number <= index; ++number) {
            at = text.find_first_not_of(" \n", at);
            if (number < index)
                at = text.find_first_of(" \n", at);
        }
        // The number ends at the next space or newline; the replacement may differ in length, as
        // "4000000000" in place of "2".
        const std::size_t end = text.find_first_of(" \n", at);
        return text.replace(at, end - at, value);
    }
    static std::string withAttackerCount(const std::string& text, const std::string& count) {
        return withNumber(text, 4, count);
    }
    // The text of a replay archive behind another version text.
    static std::string underVersion(const std::string& version, const BattleReplay& replay) {
        // The inner block ends the archive's life before out.str() is taken, so whatever the
        // archive writes when destroyed is in the text.
        std::ostringstream out;
        {
            qvx::SaveOArchive ar(out);
            ar << version;
            ar << replay;
        }
        return out.str();
    }

    // Members are built in declaration order: journal before the screen that takes it, and the
    // screen before screenInstalled, which takes the screen. Tests read the loader's error dialogs
    // from screen.messages.
    qvtest::TempDir dir;
    qvtest::TurnJournal journal;
    qvtest::FakePlayScreen screen{journal};
    qvx::ScopedPlayScreenService screenInstalled{screen};
};

TEST_F(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const std::unique_ptr<BattleReplay> kept = record();
    const std::string text = written(*kept);
    // The text is loaded from a file of its own, since the written call at the end overwrites
    // written.rep.
    const std::string path = dir.write("battle.rep", text);
    const std::unique_ptr<BattleReplay> read = battle::load_replay(path.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(journal.lines.empty()) << "nothing to tell";
    EXPECT_EQ(read->getSeed(), 4242u);
    EXPECT_EQ(read->getDefenses().wallTiles, kept->getDefenses().wallTiles);
    EXPECT_TRUE(read->getDefenses().castle);
    ASSERT_EQ(read->getAttackers().size(), 2u);
    EXPECT_TRUE(read->getSecondDefenders().empty());
    EXPECT_EQ(read->getAttackers()[1]->hitPoints, kept->getAttackers()[1]->hitPoints);
    EXPECT_EQ(read->getAttackers()[1]->skills.states.size(), kept->getAttackers()[1]->skills.states.size());
    EXPECT_EQ(read->getDefenders()[0]->getTemplate(), unit_template_record(kOrcWarrior)) << "relinked";
    // Writing the loaded replay again must give the very same text, which also covers fields the
    // checks above do not name.
    EXPECT_EQ(written(*read), text) << "every saved field came back";
}

TEST_F(ReplayFile, DamagedFilesAreRefusedWithAMessage) {
    const std::string good = written(*record());
    std::vector<Unit*> crowd = side(21, kSwordsman, 1);
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // in the Error line
    };
    // Records the two-swordsman replay with the second attacker altered by spoil; the lambdas
    // below capture nothing, so they convert to this function pointer.
    const auto withUnit = [&](void (*spoil)(Unit&)) {
        std::vector<Unit*> attackers = side(2, kSwordsman, 1);
        spoil(*attackers[1]);
        return written(*record(attackers));
    };
    // Each case pairs a text with a piece the error log must contain; several damaged texts are
    // the good one with a single number edited in place by withNumber.
    const std::vector<Case> cases = {
        {"an empty file", "", "[Error] [load_replay]"},
        {"cut short", good.substr(0, good.size() / 2), "input stream error"},
        {"not a replay", "Quorvane battle of the fords, 1st of spring\n", "[Error] [load_replay]"},
        {"a unit of template 200", withUnit([](Unit& u) { u.type = 200; }), "template 200"},
        {"a unit of player 9", withUnit([](Unit& u) { u.owner = 9; }), "player 9"},
        {"a unit of race 99", withUnit([](Unit& u) { u.race = 99; }), "race 99"},
        {"a unit with a second weapon of no record", withUnit([](Unit& u) { u.secondWeapon = 500; }),
         "second weapon 500"},
        {"a unit with a shield of no record", withUnit([](Unit& u) { u.shield = -3; }), "shield -3"},
        {"a unit with a helmet of no record", withUnit([](Unit& u) { u.helmet = 77; }), "armour 77"},
        {"21 units on a side", written(*record(crowd)), "21 units on a side"},
        {"a count of 4,000,000,000", withAttackerCount(good, "4000000000"), "a count of 4000000000"},
        {"a count of 21 for two units", withAttackerCount(good, "21"), "[Error] [load_replay]"},
        // Class ids that Boost's own reader would take on trust (found by fuzzing: -12).
        {"a unit of the class id -12", withNumber(good, 6, "-12\xff\xff\xff"), "class -12, which the file has not met"},
        {"a unit of the class id 9, not met yet", withNumber(good, 6, "9"), "class 9, which the file has not met"},
        {"a unit of the list's class id", withNumber(good, 6, "1"), "class 1, which is read only in place"},
        {"a unit of a class met for the first time", withNumber(good, 6, "3"), "which no saved game holds"},
    };
    // Journal and screen are cleared for each case, so the check of one message counts only this
    // case's dialog.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.lines.clear();
        screen.messages.clear();
        const std::string path = dir.write("bad.rep", c.text);
        qvtest::LogCapture log(zul::eLogError);
        EXPECT_EQ(battle::load_replay(path.c_str()), nullptr);
        EXPECT_TRUE(log.contains(c.reason)) << log.text();
        ASSERT_EQ(screen.messages.size(), 1u);
        EXPECT_EQ(screen.messages[0].title, "Error");
        EXPECT_EQ(screen.messages[0].text, "The replay file can not be read. Can not continue.");
    }
    // Writing the value already there leaves the text unchanged, which shows that number 4 holds
    // 2, the attackers' count, in the good text; number 6 likewise holds 2.
    EXPECT_EQ(withAttackerCount(good, "2"), good) << "the count edited is the attackers'";
    EXPECT_EQ(withNumber(good, 6, "2"), good) << "the class id edited is the first attacker's";
    screen.messages.clear();
    // A file that does not exist gets the same dialog as a damaged one.
    EXPECT_EQ(battle::load_replay(dir.file("missing.rep").c_str()), nullptr);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].text, "The replay file can not be read. Can not continue.");
}

TEST_F(ReplayFile, AnotherVersionIsNotRead) {
    const std::unique_ptr<BattleReplay> kept = record();
    // The same numbers, another build date: another version.
    const std::string version = game_version() + " (Thu Jan  1 00:00:00 1970)";
    // Were the two texts equal, the file would be a valid replay and the test would check nothing.
    ASSERT_NE(version, game_version_full());
    const std::string path = dir.write("old.rep", underVersion(version, *kept));
    EXPECT_EQ(battle::load_replay(path.c_str()), nullptr);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].title, "Error");
    EXPECT_EQ(screen.messages[0].text, "The replay was saved in a different game version. Can not continue.");
}

TEST_F(ReplayFile, AFailedSaveThrowsAndKeepsTheEarlierFile) {
    // Fifteen swordsmen and the orc make 16 units, enough to pass the 4 KB limit set below.
    const std::unique_ptr<BattleReplay> kept = record(side(15, kSwordsman, 1));
    EXPECT_THROW(battle::save_replay(dir.file("no/such/folder/a.rep").c_str(), *kept), std::runtime_error);

    const std::string earlier = "an earlier replay\n";
    const std::string path = dir.write("kept.rep", earlier);
    // The size limit is set only in a child process, so the test process keeps writing normally;
    // the child reports through its exit code, 0 when save_replay threw and 1 when it returned.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The file may grow to 4 KB: the replay of 16 units is larger.
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past this limit fails with an error instead of ending the
        // child, so save_replay sees the failure.
        struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // _exit leaves the child without running the exit handlers and stream flushes copied from
        // the test process.
        try {
            battle::save_replay(path.c_str(), *kept);
        } catch (const std::exception&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal fails here rather than at the exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure was not raised";
    EXPECT_EQ(qvtest::TempDir::read(path), earlier);
    std::vector<std::string> names;
    // Only kept.rep remains, so the failed save left no other file, partial or temporary, in the
    // folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kept.rep"});
}

}  // namespace
