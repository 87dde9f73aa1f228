// qv_online's player profile: the keep-token flag and the remembered token of one user name,
// kept in "profile/<name>.online" (readable by its owner only; the token only while it is to be
// kept), and the online data of the run.
#ifndef QV_TOOLS_QV_ONLINE_FILE_ACCOUNT_H
#define QV_TOOLS_QV_ONLINE_FILE_ACCOUNT_H

#include <mutex>
#include <string>

#include "bserver/online_access.h"

namespace qvonline {

class FileAccount : public bserver::OnlineAccount {
public:
    // Reads the profile of the name when it has one.
    explicit FileAccount(std::string name);

    std::string profileName() override { return name_; }
    bool keepToken() override;
    void setKeepToken(bool keep) override;
    std::string profileToken() override;
    void setProfileToken(const std::string& token) override;
    // Writes the profile; a failure is reported on the standard error and in the log.
    void saveProfile() override;

    std::string gameToken() override;
    void setGameToken(const std::string& token) override;
    std::string gameId() override;
    void setGameId(const std::string& id) override;
    std::string playerName() override;
    void setPlayerName(const std::string& name) override;

    const std::string& path() const { return path_; }

private:
    std::mutex mutex_;
    const std::string name_;
    const std::string path_;
    bool keep_ = false;
    std::string token_;
    std::string gameToken_;
    std::string gameId_;
    std::string playerName_;
};

}  // namespace qvonline

#endif
