// A player profile file as the game opens it: loaded whole or refused, every field walked,
// saved and loaded again (what was loaded comes back the same); and the avatar of a picture
// name made from the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/common/player_profile.h"
#include "fuzz_support.h"
#include "quiet_log.h"
#include "world/exceptions.h"

namespace {

void walk(const game::PlayerProfile& profile) {
    qvfuzz::touch(profile.getName());
    qvfuzz::touch(profile.getTitle());
    qvfuzz::touch(profile.getMotto());
    qvfuzz::touch(profile.getToken());
    qvfuzz::touch(profile.getAvatar().group);
    qvfuzz::touch(static_cast<std::size_t>(profile.getAvatar().number + 1));
    for (const std::string& mission : profile.getMissions())
        qvfuzz::touch(mission);
    for (const std::string& campaign : profile.getCampaigns())
        qvfuzz::touch(campaign);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qvfuzz::quiet();
    qvfuzz::quiet_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = qvfuzz::bytes(data, size);
    try {
        const game::AvatarInfo avatar = game::make_avatar_info(text);
        qvfuzz::touch(avatar.group);
    } catch (const qvx::QuorvaneExceptionBase&) {
    }
    const std::string path = qvfuzz::work_folder().write("fuzzed.qvp", text);
    game::PlayerProfile profile;
    profile.setPath(path);
    try {
        profile.load();
    } catch (const qvx::QuorvaneExceptionBase&) {
        // Refused whole: the profile is still the new one.
        if (profile.getName() != "Guest" || !profile.getToken().empty())
            std::abort();
        return 0;
    }
    walk(profile);
    if (!profile.save())
        return 0;
    game::PlayerProfile again;
    again.setPath(path);
    try {
        again.load();
    } catch (const qvx::QuorvaneExceptionBase&) {
        std::abort();
    }
    if (again.getName() != profile.getName() || again.getTitle() != profile.getTitle() ||
        again.getToken() != profile.getToken() || again.keepToken() != profile.keepToken() ||
        again.getMissions() != profile.getMissions() || again.getAvatar() != profile.getAvatar())
        std::abort();
    return 0;
}
