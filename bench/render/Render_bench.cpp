/*
 * Times map drawing on an offscreen GL context: decoding a generated font texture, the state reset
 * and white clear of a paint at two window sizes, and 100 labels drawn through the texture store
 * or through a bitmap font. FontTextureBytes makes one BMP that is decoded from memory and also
 * written as a file for the texture store to load. Each GL benchmark first makes a Frame, and
 * skips when its context cannot be created and made current.
 */
#include "mapengine/image/BmpImage.h"
#include "mapengine/render/GLBitmapFont.h"
#include "mapengine/render/GLContext.h"
#include "mapengine/render/TextureStore.h"
#include "platform/gl/EglOffscreenSurface.h"
#include "tests/support/BmpFixture.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

std::string FontTextureBytes()
{
    tvtest::BmpSpec b;
    b.width = 256;
    b.height = 256;
    // The pixels form diagonal bands: black where (x / 2 + y / 3) % 3 is 0, so (0, 0) is black and
    // (2, 0) is white. A font trailer follows the pixels.
    b.pixel = [](int32_t x, int32_t y) -> uint32_t { return ((x / 2 + y / 3) % 3) ? 0xFFFFFF : 0; };
    b.trailer = tvtest::MakeFontTrailer(16, std::vector<uint16_t>(256, 10));
    return tvtest::MakeBmp(b);
}

// Decoding a 256 x 256 font texture with the alpha option.
void BM_DecodeFontTexture(benchmark::State& state)
{
    const std::string file = FontTextureBytes();
    std::vector<uint8_t> pixels;
    CBmpImage image;
    for (auto _ : state) {
        // The pixel vector is reused, so after the first iteration, decoding does not have to grow
        // it.
        image.LoadFromMemory(reinterpret_cast<const uint8_t*>(file.data()), file.size(), true, false, &pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DecodeFontTexture);

// An offscreen frame of the given size, current.
struct Frame {
    // The surface is declared before the context, so it exists when Create is given it. The
    // context is destroyed first.
    std::unique_ptr<CEglOffscreenSurface> surface;
    CGLContext context;
    bool ok = false;
    Frame(int w, int h) : surface(std::make_unique<CEglOffscreenSurface>(w, h))
    {
        // ok is false if either creation or MakeCurrent fails. The viewport is set either way,
        // covering 0 to w - 1 and 0 to h - 1.
        ok = context.Create(surface.get(), 32, 32, 8, true, false, true) && context.MakeCurrent();
        context.SetViewportRect(0, 0, w - 1, h - 1);
    }
};

// The state reset and white clear of a full paint, for a window size.
void BM_ResetAndClearToWhite(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Frame frame(w, h);
    if (!frame.ok) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    for (auto _ : state) {
        frame.context.ResetState();
        frame.context.ClearToWhite();
        // glFinish makes each iteration wait until the clear is done, so the time covers its
        // execution and not only its queuing.
        glFinish();
    }
    // Items are pixels: 640 x 480 counts 307,200 per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * w * h);
}
BENCHMARK(BM_ResetAndClearToWhite)->Args({640, 480})->Args({1280, 1024})->Unit(benchmark::kMillisecond);

// 100 labels of 20 characters in texture text, then in bitmap-font text.
void BM_LabelsPerFrame(benchmark::State& state)
{
    Frame frame(1280, 1024);
    if (!frame.ok) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    // The store loads fonts from a folder, so the generated texture is written to a temporary one
    // that is removed at the end.
    const auto folder = std::filesystem::temp_directory_path() / "tv_render_bench";
    std::filesystem::create_directories(folder);
    {
        const std::string bytes = FontTextureBytes();
        std::ofstream(folder / "Arial12.bmp", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CTextureStore store;
    store.Create();
    store.SetFolder(folder.string() + "/");
    const int font = store.FindOrLoadFont("Arial12.bmp");
    CGLBitmapFont bitmapFont;
    bitmapFont.Create(&frame.context, 12, 0, 400, false, false, false, "Arial");
    // Argument 0 draws texture text and 1 draws bitmap-font text.
    const bool texture = state.range(0) == 0;
    auto drawFrame = [&] {
        frame.context.ResetState();
        frame.context.ClearToWhite();
        glColor3ub(0, 0, 0);
        for (int i = 0; i < 100; ++i) {
            // A 10 by 10 grid: x runs from -600 to 480 in steps of 120, and y from -500 to 400 in
            // steps of 100.
            const float x = -600.0f + (i % 10) * 120.0f, y = -500.0f + (i / 10) * 100.0f;
            if (texture)
                store.DrawText(x, y, 0, "Saint-\xC9tienne-du-Bois", 1, 0, 12, font, false, 0, 0);
            else
                bitmapFont.DrawText(x, y, 0, 0, 0, "Saint-\xC9tienne-du-Bois");
        }
        // The GPU finishes each frame before the iteration ends, so the drawing is counted in
        // full.
        glFinish();
    };
    // The first frame uploads the texture and has llvmpipe compile its
    // shaders: steady frames are what is measured.
    drawFrame();
    for (auto _ : state)
        drawFrame();
    state.SetLabel(texture ? "texture text" : "bitmap font");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LabelsPerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
