// A pointer device with a position and a screen size that the test sets. It is installed for
// its own lifetime and puts the previous device back afterwards.
#ifndef QV_TESTS_SUPPORT_FAKE_POINTER_H
#define QV_TESTS_SUPPORT_FAKE_POINTER_H

#include "zul/mouse.h"

namespace qvtest {

class FakePointer : public zul::PointerDevice {
public:
    explicit FakePointer(zul::Point screen = zul::Point(1024, 768))
        : screen_(screen), previous_(&zul::pointer_device()) {
        zul::install_pointer_device(this);
    }
    ~FakePointer() override { zul::install_pointer_device(previous_); }
    FakePointer(const FakePointer&) = delete;
    FakePointer& operator=(const FakePointer&) = delete;

    zul::Point position() const override { return position_; }
    zul::Point screenSize() const override { return screen_; }

    void moveTo(zul::Point p) { position_ = p; }
    void setScreen(zul::Point size) { screen_ = size; }

private:
    zul::Point position_;
    zul::Point screen_;
    zul::PointerDevice* previous_;
};

}  // namespace qvtest

#endif
