// Pixel probes of the label drawing: place labels, road numbers and street
// names drawn over a painted map, in the places the placer gave them.
#include "EngineFixture.h"

#include "mapengine/engine/MapDrawContext.h"
#include "mapengine/labels/LabelPlacer.h"
#include "mapengine/style/LayerStyle.h"
#include "mapengine/style/gl/GLStyleResources.h"
#include "tools/mapres/Markers.h"

#include <cstring>
#include <vector>

namespace {

class LabelDrawTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The font texture that street names are written with.
        std::string error;
        ASSERT_TRUE(mapres::WriteResFolder(m_dir.str() + "/Format/Res", &error)) << error;
        Paint();
        CGLStyleResources resources(m_engine.GetTextureStore(), &m_engine.GetContext());
        for (int f : {kLargePlaceFont, kRoadNumberFont, kExitFont})
            m_style.fonts[f] = resources.CreateFont(FontRequest{"Arial", -12});
        m_style.labelTextColour = {0, 0, 0, 255};
        m_style.roadNumber.fontFlag = 1;
        m_style.roadNumber.textColour = {0, 0, 0, 255};
        m_style.roadNumber.backColour = {255, 255, 0, 255};
        m_ctx.engine = &m_engine;
        m_ctx.gl = &m_engine.GetContext();
        m_ctx.scale = 1;
        m_ctx.mode = 1;
        m_ctx.pixelsPerUnit[0] = m_ctx.pixelsPerUnit[1] = 1;
        m_ctx.textures = &m_engine.GetTextureStore();
        m_ctx.labels = &m_placer;
    }

    int Dark(int x0, int y0, int x1, int y1) { return DarkPixels(x0, y0, x1, y1); }
    // A section of the street of that name, in this test's style.
    void AddStreet(const char* text, const RoadSegment& section)
    {
        CStreetNameLabel piece;
        piece.style = &m_style;
        piece.SetText(text);
        piece.SetKey(RoadNameRef{}, section);
        m_placer.AddStreetPiece(piece, section);
    }
    int Yellow(int x0, int y0, int x1, int y1)
    {
        return CountPixels(x0, y0, x1, y1, [](int r, int g, int b) { return r > 200 && g > 200 && b < 60; });
    }

    CLayerStyle m_style;
    CLabelPlacer m_placer;
    MapDrawContext m_ctx;
};

// The window's lower right quarter of the demo map is empty: map (100..190,
// -190..-100) is window (300..390, 10..100).

TEST_F(LabelDrawTest, PlaceLabelIsWrittenInItsBox)
{
    ASSERT_EQ(Dark(300, 10, 390, 100), 0);
    CPlaceLabel label;
    label.style = &m_style;
    label.objectText = "MELUN";
    label.SetBox(310, 40, 360, 53);
    ASSERT_TRUE(m_placer.AddPlaceLabel(label, false));
    m_placer.DrawLabels(m_ctx);
    EXPECT_GT(Dark(308, 36, 364, 58), 10);
    EXPECT_EQ(Dark(300, 60, 390, 100), 0);
    EXPECT_EQ(Dark(300, 10, 390, 34), 0);
}

TEST_F(LabelDrawTest, RoadNumberPlateAndHiddenNumber)
{
    CRoadNumberLabel number;
    number.style = &m_style;
    number.nameRef.nameId = 6;
    number.SetText("A6");
    number.SetBox(320, 70, 350, 84);
    m_placer.AddRoadNumberLabel(number);
    // A number of its group under a place label is hidden.
    CPlaceLabel place;
    place.style = &m_style;
    place.group = 4;
    place.objectText = "";
    place.SetBox(320, 20, 322, 22);
    m_placer.AddPlaceLabel(place, false);
    CRoadNumberLabel hidden = number;
    hidden.group = 4;
    hidden.nameRef.nameId = 7;
    hidden.SetBox(310, 15, 340, 29);
    m_placer.AddRoadNumberLabel(hidden);
    m_placer.DrawLabels(m_ctx);
    EXPECT_GT(Yellow(318, 68, 352, 86), 200);
    EXPECT_GT(Dark(318, 68, 352, 86), 5);
    EXPECT_EQ(Yellow(300, 10, 390, 35), 0);
}

TEST_F(LabelDrawTest, StreetNameAlongItsRoadFromTwoOppositeSections)
{
    // Map y = -150 (window y = 50), from x -190 to 190, cut in the middle and
    // the second half drawn from east to west.
    float a[] = {-190, 0, -150, -150}, b[] = {190, 0, -150, -150};
    RoadSegment west, east;
    west.points = a;
    east.points = b;
    west.pointCount = east.pointCount = 2;
    west.length = east.length = 190;
    AddStreet("RUE DE LA GARE", west);
    AddStreet("RUE DE LA GARE", east);
    m_placer.DrawLabels(m_ctx);
    // Centred on the road at window x 200, along it.
    EXPECT_GT(Dark(150, 35, 250, 65), 20);
    EXPECT_EQ(Dark(10, 35, 80, 65), 0);
    EXPECT_EQ(Dark(320, 35, 390, 65), 0);
    EXPECT_EQ(Dark(150, 75, 250, 100), 0);
    EXPECT_EQ(m_placer.StreetCount(), 0); // the groups are consumed
    west.points = east.points = nullptr;
}

TEST_F(LabelDrawTest, ShortStreetIsNotWritten)
{
    float a[] = {100, 170, -150, -150};
    RoadSegment s;
    s.points = a;
    s.pointCount = 2;
    s.length = 70; // 70 pixels at 1 m per pixel: not above 80
    AddStreet("RUE", s);
    m_placer.DrawLabels(m_ctx);
    EXPECT_EQ(Dark(290, 30, 390, 70), 0);
    s.points = nullptr;
}

// The paint reports each label it drew with the window boxes it covers: the
// ink of a place label's text (descenders included), a number's plate and
// text, a street name's characters. Every label pixel lies in a reported box.
TEST_F(LabelDrawTest, DrawnLabelsAreReportedWithTheBoxesTheirInkLiesIn)
{
    m_style.enabled[kStyleLabel] = 1;
    m_style.labelGroup = 1;
    m_style.roadNumber.group = 1;
    m_ctx.box[0] = m_ctx.box[1] = -200;
    m_ctx.box[2] = m_ctx.box[3] = 200;
    // A town at window (320, 52), raised as a point.
    m_ctx.labelText = "Juvisy-sur-Orge";
    m_ctx.anchor[0] = 120;
    m_ctx.anchor[1] = -148;
    m_ctx.anchorKnown = 1;
    m_style.AddPlaceLabel(m_ctx, true);
    // A numbered road along window y 85, and a street along y 25.
    float road[] = {140, 180, -115, -115}, street[] = {100, 190, -175, -175};
    RoadSegment numbered, named;
    numbered.points = road;
    named.points = street;
    numbered.pointCount = named.pointCount = 2;
    named.length = 90;
    m_ctx.anchorKnown = 0;
    std::strcpy(m_ctx.roadTexts[kRoadNumberLabel], "A6");
    m_ctx.roadNames[kRoadNumberLabel].nameId = 6;
    m_style.AddRoadLabels(m_ctx, numbered);
    m_ctx.roadTexts[kRoadNumberLabel][0] = '\0';
    AddStreet("RUE", named);
    m_placer.DrawLabels(m_ctx);
    numbered.points = named.points = nullptr;

    const std::vector<DrawnLabel>& drawn = m_placer.Drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, CMapLabel::kStreetName);
    EXPECT_EQ(drawn[0].boxes.size(), 3u);
    EXPECT_EQ(drawn[1].text, "Juvisy-sur-Orge");
    EXPECT_EQ(drawn[2].text, "A6");
    auto inBoxes = [&](int x, int y) {
        for (const DrawnLabel& label : drawn)
            for (const LabelBox& b : label.boxes)
                if (x + 0.5f >= b[0] && x + 0.5f <= b[2] && y + 0.5f >= b[1] && y + 0.5f <= b[3])
                    return true;
        return false;
    };
    glFinish();
    std::vector<uint8_t> p(static_cast<size_t>(kWidth) * 100 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(200, 0, kWidth - 200, 100, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    int ink = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 200; x < kWidth; ++x) {
            const uint8_t* px = &p[(static_cast<size_t>(y) * (kWidth - 200) + (x - 200)) * 4];
            const bool dark = px[0] < 110 && px[1] < 110 && px[2] < 110;
            const bool plate = px[0] > 200 && px[1] > 200 && px[2] < 60;
            if (dark || plate) {
                ++ink;
                outside += inBoxes(x, y) ? 0 : 1;
            }
        }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(outside, 0);
    // The place label's box is its ink: no taller than the text with its
    // descenders.
    const LabelBox& town = drawn[1].boxes[0];
    EXPECT_LE(town[3] - town[1], 17);
    EXPECT_LT(town[1], 52 + 6) << "the descenders are in";
}

// A place label whose style has a background colour is outlined in it,
// a pixel round every stroke, so that no line under it runs through it;
// without one it has no outline.
TEST_F(LabelDrawTest, APlaceLabelIsOutlinedInItsBackgroundColour)
{
    for (uint8_t alpha : {uint8_t(0), uint8_t(255)}) {
        Paint();
        CLabelPlacer placer;
        m_ctx.labels = &placer;
        m_style.labelBackColour = {255, 255, 0, alpha};
        CPlaceLabel label;
        label.style = &m_style;
        label.objectText = "MELUN";
        label.SetBox(310, 40, 360, 53);
        placer.AddPlaceLabel(label, false);
        placer.DrawLabels(m_ctx);
        const int dark = Dark(300, 30, 390, 70), halo = Yellow(300, 30, 390, 70);
        EXPECT_GT(dark, 10) << int(alpha);
        if (alpha)
            EXPECT_GT(halo, dark) << "a pixel all round each stroke";
        else
            EXPECT_EQ(halo, 0);
    }
    m_ctx.labels = &m_placer;
}

// A street drawn thinner than its name is tall has its name beside it, the
// letters clear of its line; a street drawn wide enough has it on it.
TEST_F(LabelDrawTest, AStreetsNameGoesBesideAThinStreetAndOnAWideOne)
{
    for (float width : {1.f, 12.f}) {
        CLabelPlacer placer;
        m_ctx.labels = &placer;
        m_style.roadMinPixels = width;
        // Map y = -150: window y = 50.
        float a[] = {-190, 190, -150, -150};
        RoadSegment street;
        street.points = a;
        street.pointCount = 2;
        street.length = 380;
        CStreetNameLabel piece;
        piece.style = &m_style;
        piece.SetText("RUE DE LA GARE");
        piece.SetKey(RoadNameRef{}, street);
        placer.AddStreetPiece(piece, street);
        placer.DrawLabels(m_ctx);
        street.points = nullptr;
        ASSERT_EQ(placer.Drawn().size(), 1u) << width;
        for (const LabelBox& b : placer.Drawn()[0].boxes) {
            if (width < 2)
                EXPECT_GE(b[1], 50.5f) << "beside the street";
            else
                EXPECT_NEAR((b[1] + b[3]) / 2, 50, 0.5f) << "on the street";
        }
    }
    m_ctx.labels = &m_placer;
}

// The one-way arrows are drawn after the names, where no name stands.
TEST_F(LabelDrawTest, OneWayArrowsGiveWayToNames)
{
    auto reddish = [](int r, int g, int b) { return r > 150 && r > g + 20 && r > b + 20; };
    CPlaceLabel label;
    label.style = &m_style;
    label.group = 1;
    label.objectText = "MELUN";
    label.SetBox(310, 40, 360, 53);
    m_placer.AddPlaceLabel(label, false);
    // One arrow in the name's box (window 330, 46), one away from it (330, 86).
    m_ctx.arrows.push_back({130, -154, 1, 0});
    m_ctx.arrows.push_back({130, -114, 1, 0});
    m_placer.DrawLabels(m_ctx);
    EXPECT_TRUE(m_ctx.arrows.empty());
    EXPECT_EQ(CountPixels(300, 30, 390, 60, reddish), 0);
    EXPECT_GT(CountPixels(320, 76, 350, 96, reddish), 10);
}

} // namespace
