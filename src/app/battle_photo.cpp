/*
 * Saves screenshots of a battle. startNewSession reads the settings and creates a folder named
 * from the local time. takePhoto writes numbered files from a 400 x 280 sub-bitmap of the target,
 * and endSession releases that sub-bitmap. After endSession the view is empty, so takePhoto does
 * nothing until the next session.
 */
#include "app/battle_photo.h"

#include <allegro.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <ctime>

#include "zul/config.h"
#include "zul/exceptions.h"
#include "zul/log.h"

namespace {

bool plain_extension(const std::string& extension) {
    // An extension of letters and digits only: "tga" passes, while "t.ga" or "../x" is refused, so
    // it cannot add pieces to the path. The cast to unsigned char keeps isalnum defined for bytes
    // above 127.
    if (extension.empty())
        return false;
    for (unsigned char c : extension)
        if (!std::isalnum(c))
            return false;
    return true;
}

}  // namespace

void BattlePhotoReporter::startNewSession(BITMAP* target, const std::string& settingsPath) {
    ZUL_LOG_INFO("BattlePhotoReporter::startNewSession") << "BattlePhotoReporter::startNewSession()";
    target_ = target;
    try {
        zul::Config settings(settingsPath, "WORK=false\nEXT=tga\n", true);
        // Only the exact text "true" turns photos on; "TRUE" or "1" leave them off.
        enabled_ = settings.findProperty("WORK") == "true";
        extension_ = settings.findProperty("EXT");
    } catch (const zul::BasicException& e) {
        ZUL_LOG_INFO("BattlePhotoReporter::startNewSession") << e.what();
        enabled_ = false;
        extension_ = "tga";
    }
    if (!plain_extension(extension_)) {
        ZUL_LOG_WARNING("BattlePhotoReporter::startNewSession")
            << "EXT = \"" << extension_ << "\" is not letters and digits: tga is used";
        extension_ = "tga";
    }
    if (!enabled_)
        return;
    // A null target leaves the view empty, so takePhoto does nothing even with photos on.
    view_.reset(target_ ? create_sub_bitmap(target_, 0, 0, 400, 280) : nullptr);
    counter_ = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The fields are not zero-padded. folder_ holds 63 characters, and snprintf cuts anything
    // longer.
    std::snprintf(folder_, sizeof folder_, "replay/%d-%d-%d-%d-%d-%d", local.tm_mday,
                  local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min,
                  local.tm_sec);
    ZUL_LOG_INFO("BattlePhotoReporter::startNewSession") << "mkdir:";
    ZUL_LOG_INFO("BattlePhotoReporter::startNewSession") << folder_;
    ::mkdir(folder_, 0755);
}

void BattlePhotoReporter::takePhoto() {
    if (!enabled_ || view_.empty())
        return;
    // Incremented before naming, so the first file is scr1. A refused name still uses up its
    // number.
    ++counter_;
    char name[kMaxPathLength + 1];
    const int length = std::snprintf(name, sizeof name, "%s/scr%d.%s", folder_, counter_,
                                     extension_.c_str());
    // snprintf returns the length it would have written. Anything above 63 was cut off in name, so
    // the photo is skipped.
    if (length < 0 || static_cast<std::size_t>(length) > kMaxPathLength) {
        ZUL_LOG_WARNING("BattlePhotoReporter::takePhoto")
            << "the photo's name would be longer than " << kMaxPathLength
            << " characters: not taken";
        return;
    }
    PALETTE palette;
    get_palette(palette);
    save_bitmap(name, view_.get(), palette);
}

void BattlePhotoReporter::endSession() {
    ZUL_LOG_INFO("BattlePhotoReporter::endSession") << "BattlePhotoReporter::endSession()";
    view_.reset();
}
