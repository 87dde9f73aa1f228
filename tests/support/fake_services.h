// Recording fakes of the engine's outside services, for engine tests.
#ifndef QV_TESTS_SUPPORT_FAKE_SERVICES_H
#define QV_TESTS_SUPPORT_FAKE_SERVICES_H

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/common/services.h"

namespace qvtest {

// Records every picture asked for; answers null (no picture), as a missing file would, unless
// the test has entered the path or "resource/name" in `available` with a size. The pictures it
// hands out are opaque tokens (never drawn): the engine only keeps and passes them on.
class FakePictures : public qvx::PictureService {
public:
    std::shared_ptr<alw::albitmap> loadPicture(const std::string& path) override {
        loaded.push_back(path);
        return lookup(path);
    }
    std::shared_ptr<alw::albitmap> getResourcePicture(const std::string& resource,
                                                      const std::string& name) override {
        resources.push_back(resource + "/" + name);
        return lookup(resource + "/" + name);
    }
    int resourceObjectIndex(const std::string& resource, const std::string& name) override {
        auto it = indices.find(resource + "/" + name);
        return it == indices.end() ? -1 : it->second;
    }
    qvx::PictureSize pictureSize(const std::shared_ptr<alw::albitmap>& picture) override {
        auto it = sizes_.find(picture.get());
        return it == sizes_.end() ? qvx::PictureSize{} : it->second;
    }
    std::shared_ptr<alw::albitmap> scaledCopy(const std::shared_ptr<alw::albitmap>& picture,
                                              int width, int height) override {
        if (!picture)
            return nullptr;
        scaled.push_back({width, height});
        return token({width, height});
    }

    // The name the picture was entered under, or "" for a picture this fake did not make.
    std::string nameOf(const std::shared_ptr<alw::albitmap>& picture) const {
        auto it = names_.find(picture.get());
        return it == names_.end() ? std::string() : it->second;
    }

    std::map<std::string, qvx::PictureSize> available;
    // Object indices by "resource/name"; the rest are unknown (-1).
    std::map<std::string, int> indices;
    std::vector<std::string> loaded;
    std::vector<std::string> resources;
    std::vector<qvx::PictureSize> scaled;

private:
    std::shared_ptr<alw::albitmap> lookup(const std::string& key) {
        auto it = available.find(key);
        if (it == available.end())
            return nullptr;
        auto picture = token(it->second);
        names_[picture.get()] = key;
        return picture;
    }
    std::shared_ptr<alw::albitmap> token(qvx::PictureSize size) {
        auto storage = std::make_shared<char>(0);
        tokens_.push_back(storage);
        std::shared_ptr<alw::albitmap> picture(storage, reinterpret_cast<alw::albitmap*>(storage.get()));
        sizes_[picture.get()] = size;
        return picture;
    }
    std::vector<std::shared_ptr<char>> tokens_;
    std::map<const alw::albitmap*, qvx::PictureSize> sizes_;
    std::map<const alw::albitmap*, std::string> names_;
};

// Records the start-up texts, user messages and pop-up texts shown; the play state is current
// while `play_state_current` is set, and a blocking dialog is pending while `blocking_dialog`
// is. Pop-ups may come from worker threads.
class FakeDisplay : public qvx::DisplayService {
public:
    void showSplashText(const std::string& text) override { splash.push_back(text); }
    void showUserMessage(int message_id) override { user_messages.push_back(message_id); }
    bool isPlayStateCurrent() override { return play_state_current; }
    bool hasBlockingDialog() override { return blocking_dialog; }
    void showPopupText(const std::string& text) override {
        std::lock_guard<std::mutex> guard(popup_mutex_);
        popups_.push_back(text);
    }
    std::vector<std::string> popups() const {
        std::lock_guard<std::mutex> guard(popup_mutex_);
        return popups_;
    }
    std::vector<std::string> splash;
    std::vector<int> user_messages;
    bool play_state_current = false;
    bool blocking_dialog = false;

private:
    mutable std::mutex popup_mutex_;
    std::vector<std::string> popups_;
};

// Records the sounds started and stopped, in order ("battle sound: play", "battle sound: stop").
class FakeSound : public qvx::SoundService {
public:
    void playBattleSound() override { calls.push_back("battle sound: play"); }
    void stopBattleSound() override { calls.push_back("battle sound: stop"); }
    std::vector<std::string> calls;
};

}  // namespace qvtest

#endif
