/*
 * Gives every BattleScreenService method a body that does nothing, and keeps the installed screen
 * service behind a global pointer that starts at a file-local default. The defaults return null
 * for the field picture, 0 for lineHeight and readKey, false for keyPressed and an empty replay
 * path, so nothing ever waits for input.
 */
#include "app/common/battle_screen.h"

namespace qvx {

std::shared_ptr<alw::albitmap> BattleScreenService::createFieldPicture() { return nullptr; }

void BattleScreenService::drawBackground(const battle::Battle&) {}

void BattleScreenService::composeField(const battle::Battle&) {}

void BattleScreenService::showField(const battle::Battle&) {}

void BattleScreenService::sleep(int) {}

void BattleScreenService::drawCircle(int, int, int, std::int32_t) {}

void BattleScreenService::drawTextLine(const std::string&, int, int) {}

int BattleScreenService::lineHeight() { return 0; }

void BattleScreenService::flip() {}

bool BattleScreenService::keyPressed() { return false; }

int BattleScreenService::readKey() { return 0; }

void BattleScreenService::saveScreenshot() {}

void BattleScreenService::startPhotos() {}

void BattleScreenService::takePhoto() {}

void BattleScreenService::endPhotos() {}

void BattleScreenService::setMouseVisible(bool) {}

std::string BattleScreenService::saveReplayDialog() { return std::string(); }

void BattleScreenService::endBattle() {}

namespace {
BattleScreenService g_default_battle_screen;
BattleScreenService* g_battle_screen = &g_default_battle_screen;
}  // namespace

BattleScreenService& battle_screen() { return *g_battle_screen; }

void install_battle_screen_service(BattleScreenService* service) {
    // Null brings back the quiet default; the replaced service is not deleted.
    g_battle_screen = service ? service : &g_default_battle_screen;
}

}  // namespace qvx
