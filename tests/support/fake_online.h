// Recording fakes of the online dialogs' doors: the dialog around a model (its closing and
// progress bar) and the player profile with the running game's online data.
#ifndef QV_TESTS_SUPPORT_FAKE_ONLINE_H
#define QV_TESTS_SUPPORT_FAKE_ONLINE_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "bserver/online_access.h"

namespace qvtest {

// Records the dialog's answer (the first close counts) and the progress bars launched and
// notified; a test waits for the answer with waitClosed.
class FakeRequestView : public bserver::RequestView {
public:
    void close(bool positive) override {
        std::lock_guard<std::mutex> guard(mutex_);
        ++closes_;
        if (closes_ == 1)
            answer_ = positive;
        changed_.notify_all();
    }
    std::unique_ptr<bserver::ProgressBarNotifier> launchProgressBar() override {
        std::lock_guard<std::mutex> guard(mutex_);
        ++bars_;
        return std::make_unique<Notifier>(*this);
    }
    // Waits at most the time for the dialog to close (and its progress bar to be notified);
    // false when it did not.
    bool waitClosed(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> guard(mutex_);
        return changed_.wait_for(guard, limit, [&] { return closes_ > 0 && notified_ == bars_; });
    }
    int closes() const { std::lock_guard<std::mutex> guard(mutex_); return closes_; }
    bool answer() const { std::lock_guard<std::mutex> guard(mutex_); return answer_; }
    int progressBars() const { std::lock_guard<std::mutex> guard(mutex_); return bars_; }
    int notified() const { std::lock_guard<std::mutex> guard(mutex_); return notified_; }

private:
    class Notifier : public bserver::ProgressBarNotifier {
    public:
        explicit Notifier(FakeRequestView& view) : view_(view) {}
        void notify() override {
            std::lock_guard<std::mutex> guard(view_.mutex_);
            ++view_.notified_;
            view_.changed_.notify_all();
        }

    private:
        FakeRequestView& view_;
    };
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int closes_ = 0;
    bool answer_ = false;
    int bars_ = 0;
    int notified_ = 0;
};

// The profile and the game's online data as plain fields; counts the profile's saves.
class FakeOnlineAccount : public bserver::OnlineAccount {
public:
    std::string profileName() override { return get(name); }
    bool keepToken() override { std::lock_guard<std::mutex> g(mutex_); return keep; }
    void setKeepToken(bool value) override { std::lock_guard<std::mutex> g(mutex_); keep = value; }
    std::string profileToken() override { return get(token); }
    void setProfileToken(const std::string& value) override { set(token, value); }
    void saveProfile() override {
        std::lock_guard<std::mutex> g(mutex_);
        ++saves;
        savedKeep = keep;
        savedToken = token;
    }
    std::string gameToken() override { return get(logicToken); }
    void setGameToken(const std::string& value) override { set(logicToken, value); }
    std::string gameId() override { return get(logicGameId); }
    void setGameId(const std::string& value) override { set(logicGameId, value); }
    std::string playerName() override { return get(logicPlayer); }
    void setPlayerName(const std::string& value) override { set(logicPlayer, value); }

    std::string name = "Guest";
    bool keep = false;
    std::string token;
    std::string logicToken;
    std::string logicGameId;
    std::string logicPlayer;
    // What the last save wrote.
    int saves = 0;
    bool savedKeep = false;
    std::string savedToken;

private:
    std::string get(const std::string& field) { std::lock_guard<std::mutex> g(mutex_); return field; }
    void set(std::string& field, const std::string& value) {
        std::lock_guard<std::mutex> g(mutex_);
        field = value;
    }
    std::mutex mutex_;
};

}  // namespace qvtest

#endif
