// The engine's narrow doors to the outside: pictures, the screen's start-up texts, dialogs,
// sound and the web service. The engine (rules, world, armies, sites, abilities, campaigns,
// computer players) runs without a display; whenever it needs one of these it calls the
// service installed here. The program installs the real ones at start-up (over the GUI
// toolkit, the sound player and the web client); tests install recording fakes. Until
// something is installed, a quiet default answers: no picture, nothing shown.
//
// Each service grows by the calls the engine actually makes; keep them small and free of
// Allegro, Boost and other heavy headers.
#ifndef QV_APP_COMMON_SERVICES_H
#define QV_APP_COMMON_SERVICES_H

#include <memory>
#include <string>

namespace alw {
class albitmap;
}

namespace qvx {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Pictures the engine keeps (banners, portraits, battle pictures).
class PictureService {
public:
    virtual ~PictureService() = default;
    // An image file by path ("assets/images/player/banners/knight_White_small.bmp"); null when
    // it cannot be loaded.
    virtual std::shared_ptr<alw::albitmap> loadPicture(const std::string& path);
    // A copy of a named object of a named resource (the resource manager's tables); null when
    // the resource or the object is unknown.
    virtual std::shared_ptr<alw::albitmap> getResourcePicture(const std::string& resource,
                                                              const std::string& name);
    // The index of a named object in a named resource (a datafile), -1 when the resource or
    // the object is unknown. Units keep the index of their picture.
    virtual int resourceObjectIndex(const std::string& resource, const std::string& name);
    // Width and height of a picture in pixels; (0, 0) for null.
    virtual PictureSize pictureSize(const std::shared_ptr<alw::albitmap>& picture);
    // A new 32-bit picture of the given size holding a stretched copy; null for null.
    virtual std::shared_ptr<alw::albitmap> scaledCopy(const std::shared_ptr<alw::albitmap>& picture,
                                                      int width, int height);
};

// What the screen shows while the engine works without a game screen (start-up steps).
class DisplayService {
public:
    virtual ~DisplayService() = default;
    // The text of the start-up step about to run, drawn over the splash picture.
    virtual void showSplashText(const std::string& text);
    // A user message (by its id in the user message table) in the play screen's console.
    virtual void showUserMessage(int message_id);
    // The text of a user message; "Unknown error!" for an id without text.
    virtual std::string userMessageText(int message_id);
    // True while the play screen is the application's current state.
    virtual bool isPlayStateCurrent();
    // A short text shown for a few seconds over everything else (never empty); may be called
    // from any thread.
    virtual void showPopupText(const std::string& text);
    // True while a dialog that blocks play is queued (the top UI manager holds a blocking
    // event): the hook tracker then holds its processing.
    virtual bool hasBlockingDialog();
};

// The game's sounds that the engine starts and stops (the program's sound player plays them).
class SoundService {
public:
    virtual ~SoundService() = default;
    // The looping noise of a battle, while sounds are switched on; and its end.
    virtual void playBattleSound();
    virtual void stopBattleSound();
};

// The services in force. Installing replaces the previous one; passing null restores the
// quiet default. The caller keeps ownership and keeps the object alive while installed.
PictureService& pictures();
DisplayService& display();
SoundService& sound();
void install_picture_service(PictureService* service);
void install_display_service(DisplayService* service);
void install_sound_service(SoundService* service);

// Installs a service for the lifetime of a scope (tests), restoring the previous one after.
template <class Service, Service& (*Get)(), void (*Install)(Service*)>
class ScopedService {
public:
    explicit ScopedService(Service& service) : previous_(&Get()) { Install(&service); }
    ~ScopedService() { Install(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* previous_;
};

using ScopedPictureService = ScopedService<PictureService, pictures, install_picture_service>;
using ScopedDisplayService = ScopedService<DisplayService, display, install_display_service>;
using ScopedSoundService = ScopedService<SoundService, sound, install_sound_service>;

}  // namespace qvx

// The battle's sound, through the installed sound service.
void play_battle_sound();
void stop_battle_sound();

#endif
