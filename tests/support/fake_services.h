// Recording fakes of the engine's outside services, for engine tests.
#ifndef QV_TESTS_SUPPORT_FAKE_SERVICES_H
#define QV_TESTS_SUPPORT_FAKE_SERVICES_H

#include <string>
#include <vector>

#include "app/common/services.h"

namespace qvtest {

// Records every picture asked for; answers null (no picture), as a missing file would.
class FakePictures : public qvx::PictureService {
public:
    std::shared_ptr<alw::albitmap> loadPicture(const std::string& path) override {
        loaded.push_back(path);
        return nullptr;
    }
    std::shared_ptr<alw::albitmap> getResourcePicture(const std::string& resource,
                                                      const std::string& name) override {
        resources.push_back(resource + "/" + name);
        return nullptr;
    }
    std::vector<std::string> loaded;
    std::vector<std::string> resources;
};

// Records the start-up texts shown.
class FakeDisplay : public qvx::DisplayService {
public:
    void showSplashText(const std::string& text) override { splash.push_back(text); }
    std::vector<std::string> splash;
};

}  // namespace qvtest

#endif
