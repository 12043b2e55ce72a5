// The route panel's pictures drawn in code: every manoeuvre code has its
// icon id and a drawing, and manoeuvres of different meaning look different.
#include "routing/panel/RoutePictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "routing/core/RouteResult.h"

using namespace routepictures;

namespace {

// Counts the pixels that differ from kPictureKey, which these tests treat as background.
int Drawn(const tvc::Pixmap& p)
{
    int n = 0;
    for (const tvc::Rgb& c : p.Pixels())
        n += !(c == kPictureKey);
    return n;
}

TEST(RoutePictures, IconIdsFollowTheManoeuvreTable)
{
    struct Case {
        int code;
        unsigned id;
    };
    // Code-to-id pairs mixing numbered codes and named constants; 0 and kStraightOn share id 243,
    // and the arrival maps to kStepIcon.
    const Case cases[] = {{0, 243},   {kStraightOn, 243},  {2, 253},       {9, 260},   {10, 244},
                          {13, 245},  {17, 252},           {kEnterRoundabout, 301},    {19, 274},
                          {kRoundaboutHighBase, 285},      {35, 294},      {36, 284},  {kRoundaboutBase, 283},
                          {52, 282},  {kEnterMotorway, 241}, {kLeaveMotorway, 242},    {kLeaveMotorwayLeft, 265},
                          {kLeaveMotorwayRight, 266},      {kBoardFerry, 262},         {kBoardCarTrain, 261},
                          {kEnterUnpaved, 263},            {60, 264},      {kArrival, kStepIcon}};
    for (const Case& c : cases)
        EXPECT_EQ(InstructionIconId(c.code), c.id) << "code " << c.code;
    // Codes below 0 or from kInstructionPictureCount up have no icon and give 0.
    EXPECT_EQ(InstructionIconId(-1), 0u);
    EXPECT_EQ(InstructionIconId(kInstructionPictureCount), 0u);
    // 238 ... 301 less the tabs 239, 240 and the unused 249; 0 and 1 share 243.
    std::set<unsigned> ids;
    for (int code = 0; code < kInstructionPictureCount; ++code) {
        EXPECT_GE(InstructionIconId(code), 238u);
        EXPECT_LE(InstructionIconId(code), 301u);
        ids.insert(InstructionIconId(code));
    }
    EXPECT_EQ(ids.size(), 61u);
}

TEST(RoutePictures, EveryCodeIsDrawnAtBothSizesAndItsIdDrawsTheSame)
{
    // At 16 and 32 pixels every code must give a square of that size, draw more than a twentieth
    // of it (over 12 pixels at 16, over 51 at 32), keep at least one background pixel, and match
    // the drawing reached through its icon id.
    for (int size : {16, 32}) {
        for (int code = 0; code < kInstructionPictureCount; ++code) {
            const tvc::Pixmap p = DrawInstructionPicture(code, size);
            ASSERT_EQ(p.Width(), size);
            ASSERT_EQ(p.Height(), size);
            EXPECT_GT(Drawn(p), size * size / 20) << "code " << code << " size " << size;
            EXPECT_GT(size * size - Drawn(p), 0) << "code " << code << " fills its whole square";
            EXPECT_EQ(DrawRoutePicture(InstructionIconId(code), size).Pixels(), p.Pixels()) << "code " << code;
        }
    }
}

// Codes of one meaning share a drawing (0 and 1; the two roundabout
// series); every other pair differs, also at 16 x 16.
TEST(RoutePictures, ManoeuvresOfDifferentMeaningDiffer)
{
    // Maps each code to a meaning: 0 joins kStraightOn, and codes within 8 of kRoundaboutBase move
    // onto the kRoundaboutHighBase series; the "+ 0" keeps the lambda's return type int.
    auto meaning = [](int code) {
        if (code == 0)
            return kStraightOn + 0;
        if (code >= kRoundaboutBase - 8 && code <= kRoundaboutBase + 8)
            return code - kRoundaboutBase + kRoundaboutHighBase;
        return code;
    };
    for (int size : {16, 32}) {
        for (int a = 0; a < kInstructionPictureCount; ++a) {
            const tvc::Pixmap pa = DrawInstructionPicture(a, size);
            // Each pair is compared once, b after a, at both sizes.
            for (int b = a + 1; b < kInstructionPictureCount; ++b) {
                const bool same = DrawInstructionPicture(b, size).Pixels() == pa.Pixels();
                EXPECT_EQ(same, meaning(a) == meaning(b)) << "codes " << a << " and " << b << " size " << size;
            }
        }
    }
}

TEST(RoutePictures, PanelPicturesAreDrawnAndDistinct)
{
    const unsigned ids[] = {kStepIcon, kOptionsTabIcon, kRoadBookTabIcon, kStepsTabIcon, kClearIcon,
                            kReverseIcon, kDeleteIcon,   kDownIcon,        kUpIcon,          kPrintIcon};
    // At 16 pixels each panel picture draws more than 16 pixels and differs from every other
    // picture in the list.
    for (unsigned a : ids) {
        const tvc::Pixmap pa = DrawRoutePicture(a, 16);
        EXPECT_GT(Drawn(pa), 16) << "picture " << a;
        for (unsigned b : ids) {
            if (a < b) {
                EXPECT_NE(DrawRoutePicture(b, 16).Pixels(), pa.Pixels()) << a << " and " << b;
            }
        }
    }
    // Ids without a picture, such as 1 and 249, give an empty pixmap.
    EXPECT_TRUE(DrawRoutePicture(1, 16).Empty());
    EXPECT_TRUE(DrawRoutePicture(249, 16).Empty());
}

} // namespace
