// The side panel pages' button pictures drawn in code: every id is drawn at
// both sizes, covers part of its square only, and no two ids look alike.
#include "shell/controls/core/ActionPictures.h"

#include <gtest/gtest.h>

using namespace actionpictures;

namespace {

int Drawn(const tvc::Pixmap& p)
{
    int n = 0;
    for (const tvc::Rgb& c : p.Pixels())
        n += !(c == tvc::kPictureKey);
    return n;
}

TEST(ActionPictures, EveryIdIsDrawnAtBothSizesAndNoTwoAlike)
{
    for (int size : {16, 32}) {
        for (unsigned a : ActionPictureIds()) {
            const tvc::Pixmap pa = DrawActionPicture(a, size);
            ASSERT_EQ(pa.Width(), size) << a;
            ASSERT_EQ(pa.Height(), size) << a;
            EXPECT_GT(Drawn(pa), size * size / 10) << "picture " << a << " size " << size;
            EXPECT_LT(Drawn(pa), size * size) << "picture " << a << " fills its whole square";
            for (unsigned b : ActionPictureIds())
                if (a < b) {
                    EXPECT_NE(DrawActionPicture(b, size).Pixels(), pa.Pixels()) << a << " and " << b;
                }
        }
    }
    EXPECT_TRUE(DrawActionPicture(0, 16).Empty());
    EXPECT_TRUE(DrawActionPicture(400, 16).Empty());
}

} // namespace
