// Test helper: a player profile of the web service made current in a game folder.
#ifndef QV_TESTS_APP_SHELL_ONLINE_PROFILE_H
#define QV_TESTS_APP_SHELL_ONLINE_PROFILE_H

#include <string>

#include "app_shell/game_process.h"

namespace qvtest {

// Makes the profile current (sounds off): its file, with a token it keeps or not and its small
// avatar, and the options that name it.
inline void write_online_profile(GameFolder& folder, const std::string& name, bool keepToken = false,
                                 const std::string& token = "",
                                 const std::string& avatar = "human_small_female_a_2") {
    folder.write("config/options.xml",
                 "<options><sounds><music><on>0</on><volume>100</volume></music>"
                 "<sound><on>0</on><volume>100</volume></sound></sounds>"
                 "<video><use_defaults>1</use_defaults><fullscreen>0</fullscreen><resolution>1</resolution>"
                 "</video><game><profile>" +
                     name + "</profile><cheat>0</cheat><logging>1</logging><log_level>0</log_level></game></options>\n");
    folder.write("profile/" + name + ".qvp",
                 "<Profile><Version>1</Version><Personal><SmallAvatar>" + avatar + "</SmallAvatar><Name>" + name +
                     "</Name><Title>Lady</Title><Motto></Motto><Password></Password><KeepToken>" +
                     (keepToken ? "1" : "0") + "</KeepToken><Token>" + token +
                     "</Token></Personal><Campaign><Missions></Missions><Campaigns></Campaigns></Campaign>"
                     "<MP></MP></Profile>\n");
}

}  // namespace qvtest

#endif
