#include <gtest/gtest.h>

#include "support/fake_services.h"

namespace {

TEST(EngineServices, QuietDefaultsAndScopedFakes) {
    EXPECT_EQ(qvx::pictures().loadPicture("assets/none.bmp"), nullptr);
    qvx::display().showSplashText("nobody listens");  // must not fail
    qvtest::FakeDisplay fake;
    qvx::DisplayService* before = &qvx::display();
    {
        qvx::ScopedDisplayService scoped(fake);
        qvx::display().showSplashText("Loading weapons");
        EXPECT_EQ(&qvx::display(), &fake);
    }
    EXPECT_EQ(&qvx::display(), before);
    ASSERT_EQ(fake.splash.size(), 1u);
    EXPECT_EQ(fake.splash[0], "Loading weapons");
}

}  // namespace
