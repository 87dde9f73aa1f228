#include "world/game_state.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "zul/log.h"

namespace qvx {

namespace {

struct Entry {
    GameStage stage;
    const char* name;
    GameStateReset::ResetFunction reset;
    SetAside setAside;
};

// Kept sorted in run order. Built on first use, so that registrations of any translation
// unit's static initialisation find it; never destroyed, so that registrations may leave it
// during the program's exit in any order.
std::vector<Entry>& entries() {
    static std::vector<Entry>* list = new std::vector<Entry>();
    return *list;
}

bool runs_before(const Entry& a, const Entry& b) {
    if (a.stage != b.stage)
        return a.stage < b.stage;
    return std::strcmp(a.name, b.name) < 0;
}

std::vector<Entry>::iterator find_name(const char* name) {
    return std::find_if(entries().begin(), entries().end(),
                        [name](const Entry& e) { return std::strcmp(e.name, name) == 0; });
}

}  // namespace

GameStateReset::GameStateReset(GameStage stage, const char* name, ResetFunction reset,
                               SetAside setAside)
    : name_(name) {
    if (name == nullptr || reset == nullptr)
        throw std::logic_error("GameStateReset: a reset needs a name and a function");
    if (find_name(name) != entries().end())
        throw std::logic_error(std::string("GameStateReset: \"") + name + "\" is registered twice");
    const Entry entry{stage, name, reset, std::move(setAside)};
    entries().insert(std::upper_bound(entries().begin(), entries().end(), entry, runs_before),
                     entry);
}

GameStateReset::GameStateReset(GameStage stage, const char* name, ResetFunction reset)
    : GameStateReset(stage, name, reset, SetAside()) {}

GameStateReset::~GameStateReset() {
    const auto it = find_name(name_);
    if (it != entries().end())
        entries().erase(it);
}

void reset_game_state() {
    ZUL_LOG_INFO("qvx::reset_game_state") << "reset_game_state()";
    // A copy: a reset may not register, but the list must not move under the loop if one did.
    const std::vector<Entry> all = entries();
    for (const Entry& entry : all)
        entry.reset();
}

void reset_game_stage(GameStage stage) {
    const std::vector<Entry> all = entries();
    for (const Entry& entry : all)
        if (entry.stage == stage)
            entry.reset();
}

std::vector<std::string> game_state_names() {
    std::vector<std::string> names;
    for (const Entry& entry : entries())
        names.emplace_back(entry.name);
    return names;
}

std::vector<std::string> game_state_names_without_set_aside() {
    std::vector<std::string> names;
    for (const Entry& entry : entries())
        if (!entry.setAside)
            names.emplace_back(entry.name);
    return names;
}

GameAside::GameAside(GameAside&& other) noexcept : restores_(std::move(other.restores_)) {
    other.restores_.clear();
}

GameAside& GameAside::operator=(GameAside&& other) noexcept {
    if (this != &other) {
        if (isHeld())
            discard();
        restores_ = std::move(other.restores_);
        other.restores_.clear();
    }
    return *this;
}

GameAside::~GameAside() {
    if (isHeld())
        discard();
}

void GameAside::putBack() {
    if (!isHeld())
        return;
    reset_game_state();
    std::vector<std::function<void()>> restores;
    restores.swap(restores_);
    for (const auto& restore : restores)
        restore();
}

void GameAside::discard() {
    if (!isHeld())
        return;
    // The game in place goes aside for a moment, the kept one comes back and stops as any
    // game does, then the game in place returns.
    GameAside current = set_game_aside();
    putBack();
    reset_game_state();
    current.putBack();
}

GameAside set_game_aside() {
    const std::vector<Entry> all = entries();
    for (const Entry& entry : all)
        if (!entry.setAside)
            throw std::logic_error(std::string("set_game_aside: \"") + entry.name +
                                   "\" cannot be set aside");
    ZUL_LOG_INFO("qvx::set_game_aside") << "set_game_aside()";
    GameAside aside;
    aside.restores_.reserve(all.size());
    try {
        for (const Entry& entry : all)
            aside.restores_.push_back(entry.setAside());
    } catch (...) {
        // What was taken goes back as it was; nothing was reset yet.
        for (const auto& restore : aside.restores_)
            restore();
        aside.restores_.clear();
        throw;
    }
    reset_game_state();
    return aside;
}

}  // namespace qvx
