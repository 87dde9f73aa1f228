/*
 * Keeps one player's online profile: the constructor reads the keep-token flag and token from the
 * name's profile file, the accessors read and set every field under one mutex, and saveProfile
 * writes the flag and token back as a whole file. The game token, game id and player name are only
 * held in memory for the run.
 */
#include "file_account.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "zul/log.h"
#include "zul/platform.h"
#include "zul/url.h"

namespace qvonline {

using Guard = std::lock_guard<std::mutex>;

FileAccount::FileAccount(std::string name)
    : name_(std::move(name)), path_("profile/" + zul::url_encode(name_) + ".online") {
    // When the file is missing or unreadable, the loop reads nothing, so the flag stays false and
    // the token empty.
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
        // Each key is matched as a line prefix, and the value is what follows it (10 and 6 are the
        // keys' lengths). A repeated key keeps its last value.
        if (line.rfind("KeepToken=", 0) == 0)
            keep_ = line.substr(10) == "1";
        else if (line.rfind("Token=", 0) == 0)
            token_ = line.substr(6);
    }
}

bool FileAccount::keepToken() { Guard g(mutex_); return keep_; }
void FileAccount::setKeepToken(bool keep) { Guard g(mutex_); keep_ = keep; }
std::string FileAccount::profileToken() { Guard g(mutex_); return token_; }
void FileAccount::setProfileToken(const std::string& token) { Guard g(mutex_); token_ = token; }
std::string FileAccount::gameToken() { Guard g(mutex_); return gameToken_; }
void FileAccount::setGameToken(const std::string& token) { Guard g(mutex_); gameToken_ = token; }
std::string FileAccount::gameId() { Guard g(mutex_); return gameId_; }
void FileAccount::setGameId(const std::string& id) { Guard g(mutex_); gameId_ = id; }
std::string FileAccount::playerName() { Guard g(mutex_); return playerName_; }
void FileAccount::setPlayerName(const std::string& name) { Guard g(mutex_); playerName_ = name; }

void FileAccount::saveProfile() {
    Guard g(mutex_);
    std::error_code error;
    // An error here is ignored; it shows up as the write's failure below.
    std::filesystem::create_directories("profile", error);
    // The process's file mode mask keeps the file to its owner (see main); a token that is
    // not to be kept is not written at all.
    if (!zul::platform::replace_file(path_, std::string("KeepToken=") + (keep_ ? "1" : "0") +
                                                "\nToken=" + (keep_ ? token_ : "") + "\n")) {
        ZUL_LOG_ERROR("qvonline::FileAccount::saveProfile") << "cannot write " << path_;
        std::cerr << "qv_online: cannot write " << path_ << "\n";
    }
}

}  // namespace qvonline
