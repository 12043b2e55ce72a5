// Markers drawn as one batch cover the pixels, in the colours, that a pixel
// rectangle of each bitmap would: exactly as quads, where the markers the
// batch leaves out under later ones change no pixel; within a few units when
// a pile is merged into one layer.
#include "mapengine/render/GLSpriteBatch.h"
#include "tests/mapengine/render/OffscreenGL.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 16;

// A bitmap whose every texel differs from its neighbours, with opaque,
// half-clear and fully clear texels, rows bottom first.
std::vector<uint8_t> Pattern(int seed)
{
    std::vector<uint8_t> p(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* t = &p[static_cast<size_t>(y * kSide + x) * 4];
            t[0] = static_cast<uint8_t>(seed * 40 + x * 13);
            t[1] = static_cast<uint8_t>(y * 15);
            t[2] = static_cast<uint8_t>(255 - x * 7 - y * 3);
            t[3] = (x + y) % 5 == 0 ? 0 : ((x * y) % 3 == 0 ? 128 : 255);
        }
    return p;
}

// A marker as the map's are: an opaque disc with a half-clear rim on clear
// corners.
std::vector<uint8_t> Disc(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> p(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* t = &p[static_cast<size_t>(y * kSide + x) * 4];
            const double d = std::hypot(x - 7.5, y - 7.5);
            t[0] = static_cast<uint8_t>(r - x), t[1] = static_cast<uint8_t>(g - y), t[2] = b;
            t[3] = d < 6 ? 255 : (d < 7.5 ? 140 : 0);
        }
    return p;
}

// A marker as the company squares are: an opaque square of side inner on
// clear texels, no texel half-clear (it hides itself wholly).
std::vector<uint8_t> Square(int inner, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> p(kSide * kSide * 4);
    const int from = (kSide - inner) / 2;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* t = &p[static_cast<size_t>(y * kSide + x) * 4];
            const bool in = x >= from && x < from + inner && y >= from && y < from + inner;
            t[0] = static_cast<uint8_t>(r - x), t[1] = static_cast<uint8_t>(g - y), t[2] = b;
            t[3] = in ? 255 : 0;
        }
    return p;
}

class SpriteBatchGL : public OffscreenGL {
protected:
    void SetUp() override
    {
        OffscreenGL::SetUp();
        m_images = {Pattern(0),           Pattern(1),           {}, Disc(250, 90, 20), Disc(30, 200, 120),
                    Square(12, 240, 200, 40), Square(10, 60, 90, 230)};
        for (const auto& image : m_images)
            m_pointers.push_back(image.empty() ? nullptr : image.data());
        ASSERT_TRUE(m_atlas.Build(m_pointers.data(), static_cast<int>(m_pointers.size()), kSide));
    }
    void TearDown() override
    {
        m_atlas.Delete();
        OffscreenGL::TearDown();
    }

    struct Placed {
        int sprite;
        float x, y;
    };

    // A grey band under some markers, then the markers' state.
    using State = void (*)();
    void Background(State state)
    {
        m_context.ClearToWhite();
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glDepthMask(GL_TRUE);
        glColor3ub(90, 160, 200);
        glRecti(-70, -10, 20, 25);
        glColor4ub(255, 255, 255, 255);
        state();
    }

    std::vector<uint8_t> Frame()
    {
        glFinish();
        std::vector<uint8_t> p(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    std::vector<uint8_t> ByPixels(const std::vector<Placed>& placed, State state)
    {
        Background(state);
        for (const Placed& p : placed)
            if (m_pointers[static_cast<size_t>(p.sprite)]) {
                glRasterPos3f(p.x, p.y, 0);
                glDrawPixels(kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, m_pointers[static_cast<size_t>(p.sprite)]);
            }
        return Frame();
    }

    std::vector<uint8_t> Batched(const std::vector<Placed>& placed, State state, CGLSpriteBatch& batch)
    {
        Background(state);
        for (const Placed& p : placed)
            batch.Add(p.sprite, p.x, p.y, 0);
        batch.Flush();
        return Frame();
    }

    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n + static_cast<int>(a.size() != b.size());
    }

    // Colour channels that differ by more than a few units. The frame's
    // alpha is left aside: blending one by one folds each marker's alpha
    // into it twice, a value nothing reads (the frame is kept and put back
    // unblended, and exported as RGB).
    static int ColoursApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += i % 4 != 3 && std::abs(a[i] - b[i]) > 4;
        return n + static_cast<int>(a.size() != b.size());
    }

    // A pile of markers over a 70 x 60 pixel patch, as a city's base seen
    // whole: most lie wholly under later ones.
    static std::vector<Placed> Pile(int count)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> x(-50, 20), y(-40, 20), sprite(0, 4);
        std::vector<Placed> pile;
        for (int i = 0; i < count; ++i)
            pile.push_back({sprite(random), static_cast<float>(x(random)), static_cast<float>(y(random))});
        return pile;
    }

    std::vector<std::vector<uint8_t>> m_images;
    std::vector<const uint8_t*> m_pointers;
    GLSpriteAtlas m_atlas;
};

void OverBlended()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
}
void Unblended() {}
void AlphaTested()
{
    OverBlended();
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
}
void Additive()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}
void DepthWritten()
{
    OverBlended();
    glDepthMask(GL_TRUE);
}

TEST_F(SpriteBatchGL, TheBatchPaintsWhatPixelRectanglesOfTheBitmapsWould)
{
    // Overlapping markers, one with no image, one half out of the window.
    const std::vector<Placed> placed = {{0, -60, -20}, {1, -52, -14}, {3, 10, 10}, {2, 30, 30},
                                        {0, 70, 0},    {4, -5, -40},  {1, 12, 12}};
    CGLSpriteBatch batch(m_atlas);
    EXPECT_EQ(Differing(ByPixels(placed, OverBlended), Batched(placed, OverBlended, batch)), 0);
    EXPECT_EQ(batch.GetDrawCount(), 1);
    EXPECT_EQ(batch.GetLayerCount(), 0) << "too few to merge";
    EXPECT_EQ(batch.GetDrawnCount(), 6);
    EXPECT_NE(At(-60 + 3, -20 + 4), kWhite) << "the pattern reached the frame";
}

TEST_F(SpriteBatchGL, MarkersLeftOutUnderLaterOnesChangeNoPixel)
{
    constexpr int kNeverMerged = 1 << 30;
    struct Case {
        const char* name;
        State state;
        bool leavesOut;
    };
    const Case cases[] = {
        {"blended over, no depth test", OverBlended, true},
        {"unblended: clear texels written too", Unblended, true},
        {"alpha test letting opaque texels through", AlphaTested, true},
        {"additive blending: every layer shows", Additive, false},
        {"depth written: the earlier depths count", DepthWritten, false},
    };
    const std::vector<Placed> pile = Pile(3000);
    int withImage = 0;
    for (const Placed& p : pile)
        withImage += m_pointers[static_cast<size_t>(p.sprite)] != nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGLSpriteBatch batch(m_atlas, kNeverMerged);
        EXPECT_EQ(Differing(ByPixels(pile, c.state), Batched(pile, c.state, batch)), 0);
        EXPECT_EQ(batch.GetDrawnCount() + batch.GetCoveredCount(), withImage);
        if (c.leavesOut)
            EXPECT_GT(batch.GetCoveredCount(), withImage / 2);
        else
            EXPECT_EQ(batch.GetCoveredCount(), 0);
        EXPECT_EQ(batch.GetDrawCount(), 1);
    }
}

TEST_F(SpriteBatchGL, APileMergedIntoOneLayerLooksAsTheMarkersOneByOne)
{
    struct Case {
        const char* name;
        State state;
        bool merged;
    };
    const Case cases[] = {
        {"blended over", OverBlended, true},
        {"alpha test dropping clear texels only", [] { OverBlended(); glEnable(GL_ALPHA_TEST); glAlphaFunc(GL_GREATER, 0); }, true},
        {"alpha test dropping half-clear texels: one by one", AlphaTested, false},
        {"unblended: one by one", Unblended, false},
    };
    const std::vector<Placed> pile = Pile(3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGLSpriteBatch batch(m_atlas, 100);
        const std::vector<uint8_t> byPixels = ByPixels(pile, c.state);
        const std::vector<uint8_t> batched = Batched(pile, c.state, batch);
        EXPECT_EQ(batch.GetLayerCount(), c.merged ? 1 : 0);
        EXPECT_EQ(batch.GetDrawCount(), 1);
        EXPECT_EQ(c.merged ? ColoursApart(byPixels, batched) : Differing(byPixels, batched), 0);
        EXPECT_GT(batch.GetCoveredCount(), 1000);
    }
    // The same pile spread beyond the window, against the markers drawn one
    // by one as quads (a pixel rectangle whose corner lies outside the
    // window is not drawn at all): the layer is clipped as they are.
    std::vector<Placed> wide = pile;
    for (Placed& p : wide)
        p.x *= 2, p.y *= 2;
    CGLSpriteBatch merged(m_atlas, 100), quads(m_atlas, 1 << 30);
    EXPECT_EQ(ColoursApart(Batched(wide, OverBlended, quads), Batched(wide, OverBlended, merged)), 0);
    EXPECT_EQ(merged.GetLayerCount(), 1);
}

TEST_F(SpriteBatchGL, ALargePileMergedInBandsAtOnceLooksAsTheMarkersOneByOne)
{
    // Enough markers, over enough rows, for the layer to be merged in bands
    // on several cores: each band's edge must join the next unseen.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-90, 80), y(-150, 140), sprite(0, 4);
    std::vector<Placed> pile;
    for (int i = 0; i < 60000; ++i)
        pile.push_back({sprite(random), static_cast<float>(x(random)), static_cast<float>(y(random))});
    CGLSpriteBatch merged(m_atlas), quads(m_atlas, 1 << 30);
    EXPECT_EQ(ColoursApart(Batched(pile, OverBlended, quads), Batched(pile, OverBlended, merged)), 0);
    EXPECT_EQ(merged.GetLayerCount(), 1);
    EXPECT_EQ(merged.GetDrawnCount() + merged.GetCoveredCount(), quads.GetDrawnCount() + quads.GetCoveredCount());
    EXPECT_LE(merged.GetDrawnCount(), quads.GetDrawnCount()) << "a merged pixel hides once opaque";
}

// A city's base seen whole: squares repeated over and over at a few corners,
// among discs, enough of them to be sorted out on several cores. Each repeat
// under a later one of its image is left out, and the frame stays as the
// markers one by one make it.
TEST_F(SpriteBatchGL, RepeatsOfASquareUnderALaterOneChangeNoPixel)
{
    constexpr int kPile = 140000;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> x(-6, 6), y(-4, 4), pick(0, 2);
    const int images[] = {3, 5, 6};
    std::vector<Placed> pile;
    for (int i = 0; i < kPile; ++i)
        pile.push_back({images[pick(random)], static_cast<float>(x(random) * 5), static_cast<float>(y(random) * 3)});
    for (const State state : {OverBlended, Unblended}) {
        CGLSpriteBatch quads(m_atlas, 1 << 30);
        EXPECT_EQ(Differing(ByPixels(pile, state), Batched(pile, state, quads)), 0);
        EXPECT_GT(quads.GetCoveredCount(), kPile * 4 / 5);
        EXPECT_EQ(quads.GetDrawnCount() + quads.GetCoveredCount(), kPile);
    }
    CGLSpriteBatch merged(m_atlas, 100);
    EXPECT_EQ(ColoursApart(ByPixels(pile, OverBlended), Batched(pile, OverBlended, merged)), 0);
    EXPECT_EQ(merged.GetLayerCount(), 1);
    EXPECT_EQ(merged.GetDrawnCount() + merged.GetCoveredCount(), kPile);
}

// One batch serves every paint: what one flush saw at a corner says nothing
// of the next, whose sprites lie elsewhere in its box. A square that only
// an earlier flush covered is drawn, and each flush's frame is the one its
// sprites make one by one.
TEST_F(SpriteBatchGL, ARepeatSeenInAnEarlierFlushHidesNothingInTheNext)
{
    CGLSpriteBatch batch(m_atlas, 1 << 30);
    const std::vector<std::vector<Placed>> flushes = {
        {{5, 0, 0}, {5, 0, 0}, {3, 20, 4}},              // the repeat at (0, 0) left out
        {{5, 0, 0}, {6, 40, 8}},                         // (0, 0) drawn again, once
        {{6, -30, -6}, {5, 0, 0}, {5, 64, 32}},          // another box
        {{5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {6, 9, 9}},    // two repeats left out
    };
    for (size_t f = 0; f < flushes.size(); ++f)
        EXPECT_EQ(Differing(ByPixels(flushes[f], OverBlended), Batched(flushes[f], OverBlended, batch)), 0)
            << "flush " << f;
    EXPECT_EQ(batch.GetDrawnCount(), 2 + 2 + 3 + 2);
    EXPECT_EQ(batch.GetCoveredCount(), 1 + 0 + 0 + 2);
}

// The map painted again where it stands (a pan's release, an expose) adds
// the very sprites of the last flush: their layer is drawn again, not
// merged; any other flush, the same sprites in another state, or over a
// layer texture another batch changed, is merged afresh. Each frame is the
// one a fresh batch gives its sprites, with the same counts.
TEST_F(SpriteBatchGL, TheLastLayerIsDrawnAgainOnlyForTheVerySameSprites)
{
    const std::vector<Placed> pile = Pile(3000);
    std::vector<Placed> moved = pile;
    moved[1234].x += 1;
    std::vector<Placed> fewer = pile; // the last one the atlas has left out
    for (auto last = fewer.end(); last-- != fewer.begin();)
        if (m_pointers[static_cast<size_t>(last->sprite)]) {
            fewer.erase(last);
            break;
        }
    std::vector<Placed> reordered = pile;
    std::swap(reordered[10], reordered[2990]);
    struct Step {
        const char* name;
        const std::vector<Placed>* sprites;
        State state;
        bool anotherBatchBefore;
        int merges;
    };
    const Step steps[] = {
        {"first", &pile, OverBlended, false, 1},
        {"the same again", &pile, OverBlended, false, 0},
        {"and again", &pile, OverBlended, false, 0},
        {"one moved a pixel", &moved, OverBlended, false, 1},
        {"back", &pile, OverBlended, false, 1},
        {"one fewer", &fewer, OverBlended, false, 1},
        {"two in each other's turn", &reordered, OverBlended, false, 1},
        {"the same: drawn again", &reordered, OverBlended, false, 0},
        {"another batch's layer in between", &reordered, OverBlended, true, 1},
        {"one by one, unblended", &reordered, Unblended, false, 0},
        {"blended after a flush without a layer", &reordered, OverBlended, false, 1},
    };
    GLSpriteAtlas freshAtlas;
    ASSERT_TRUE(freshAtlas.Build(m_pointers.data(), static_cast<int>(m_pointers.size()), kSide));
    CGLSpriteBatch batch(m_atlas, 100);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        CGLSpriteBatch fresh(freshAtlas, 100);
        const std::vector<uint8_t> expected = Batched(*step.sprites, step.state, fresh);
        if (step.anotherBatchBefore) {
            CGLSpriteBatch another(m_atlas, 100);
            Batched(moved, OverBlended, another);
        }
        const int merges = batch.GetMergeCount(), drawn = batch.GetDrawnCount(), covered = batch.GetCoveredCount();
        const int layers = batch.GetLayerCount();
        EXPECT_EQ(Differing(expected, Batched(*step.sprites, step.state, batch)), 0);
        EXPECT_EQ(batch.GetMergeCount() - merges, step.merges);
        EXPECT_EQ(batch.GetLayerCount() - layers, fresh.GetLayerCount());
        EXPECT_EQ(batch.GetDrawnCount() - drawn, fresh.GetDrawnCount());
        EXPECT_EQ(batch.GetCoveredCount() - covered, fresh.GetCoveredCount());
    }
    freshAtlas.Delete();
}

TEST_F(SpriteBatchGL, TheBatchLeavesTheStateAsItFoundIt)
{
    for (int mergeFrom : {1 << 30, 10}) {
        Background(OverBlended);
        CGLSpriteBatch batch(m_atlas, mergeFrom);
        for (int i = 0; i < 50; ++i)
            batch.Add(i % 5, static_cast<float>(i * 3 - 70), 0, 0);
        batch.Flush();
        batch.Flush(); // nothing left: no second draw
        EXPECT_EQ(batch.GetDrawCount(), 1);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        GLint src = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &src);
        EXPECT_EQ(src, GL_SRC_ALPHA);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST(SpriteAtlas, NothingToPackGivesNoTextureAndNoSprite)
{
    GLSpriteAtlas atlas;
    EXPECT_FALSE(atlas.Build(nullptr, 0, kSide));
    EXPECT_FALSE(atlas.Has(0));
    EXPECT_FALSE(atlas.Has(-1));
}

} // namespace
