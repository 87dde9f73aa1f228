/*
 * Gives the quiet defaults of the picture, display and sound services and holds the pointers to
 * the services in force. Each pointer starts at its default object. install_* sets a pointer, or
 * puts the default back for null. pictures(), display() and sound() read the pointer at each call,
 * so a service installed later takes every call made after. The defaults do nothing and answer
 * null, -1, a (0, 0) size, false or the fixed unknown-error text.
 */
#include "app/common/services.h"

namespace qvx {

std::shared_ptr<alw::albitmap> PictureService::loadPicture(const std::string&) { return nullptr; }

std::shared_ptr<alw::albitmap> PictureService::getResourcePicture(const std::string&,
                                                                  const std::string&) {
    return nullptr;
}

int PictureService::resourceObjectIndex(const std::string&, const std::string&) { return -1; }

PictureSize PictureService::pictureSize(const std::shared_ptr<alw::albitmap>&) { return {}; }

std::shared_ptr<alw::albitmap> PictureService::scaledCopy(const std::shared_ptr<alw::albitmap>&,
                                                          int, int) {
    return nullptr;
}

void DisplayService::showSplashText(const std::string&) {}

void DisplayService::showUserMessage(int) {}

std::string DisplayService::userMessageText(int) { return "Unknown error!"; }

bool DisplayService::isPlayStateCurrent() { return false; }

void DisplayService::showPopupText(const std::string&) {}

bool DisplayService::hasBlockingDialog() { return false; }

void SoundService::playBattleSound() {}

void SoundService::stopBattleSound() {}

namespace {
PictureService g_default_pictures;
DisplayService g_default_display;
SoundService g_default_sound;
PictureService* g_pictures = &g_default_pictures;
DisplayService* g_display = &g_default_display;
SoundService* g_sound = &g_default_sound;
}  // namespace

PictureService& pictures() { return *g_pictures; }
DisplayService& display() { return *g_display; }
SoundService& sound() { return *g_sound; }

void install_picture_service(PictureService* service) {
    g_pictures = service ? service : &g_default_pictures;
}

void install_display_service(DisplayService* service) {
    g_display = service ? service : &g_default_display;
}

void install_sound_service(SoundService* service) {
    g_sound = service ? service : &g_default_sound;
}

}  // namespace qvx

// The sound service is looked up at each call, so the battle sound goes to whatever is installed
// at that moment.
void play_battle_sound() { qvx::sound().playBattleSound(); }

void stop_battle_sound() { qvx::sound().stopBattleSound(); }
