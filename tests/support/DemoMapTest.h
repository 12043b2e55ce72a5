#pragma once
// A test over the real demo map drawn offscreen: it stops at once, naming
// what is missing, where there is no EGL surfaceless platform or no map
// (scripts/build-demo-map.sh, or TV_DEMO_MAP). Link tv_platform_gl.
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/EglOffscreenSurface.h"
#include "tests/support/DemoMapFolder.h"

namespace tvtest {

class DemoMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CEglOffscreenSurface::IsAvailable()) << "no EGL surfaceless platform";
        map = DemoMapFolder();
        ASSERT_FALSE(map.empty()) << "no demo map: run scripts/build-demo-map.sh (or set TV_DEMO_MAP)";
    }

    std::string map;
};

} // namespace tvtest
