#pragma once
// Capture of the GL 1.x stream the engine sends during one frame, and two
// replays of it in the same context: the stream as sent, and the stream with
// redundant state changes dropped and immediate-mode runs merged into vertex
// array multi-draws. The bench executable defines the GL entry points it
// captures; each forwards to the driver's own (found with RTLD_NEXT).
#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glcap {

enum class Op : uint16_t;

struct Cmd {
    Op op;
    uint32_t blob = 0; // index into Capture::blobs, for calls that carry memory
    uint64_t a[9] = {};
};

struct Capture {
    std::vector<Cmd> cmds;
    std::vector<std::vector<uint8_t>> blobs;
    std::vector<std::string> uncaptured; // calls seen that the capture cannot replay
    float color[4] = {1, 1, 1, 1};      // current colour and texture coordinates at the start
    float texCoord[2] = {0, 0};
};

// Bytes of pixel rectangles the stream draws from memory (glDrawPixels): a
// replay that put back a saved frame would prove nothing about the drawing.
size_t DrawnPixelBytes(const Capture& c);

// Records every captured call made between Begin and End (the calls still run).
void BeginCapture();
Capture EndCapture();

// The stream as it was sent.
void ReplayAsSent(const Capture& c);

// The stream with redundant states dropped and runs merged.
struct Merged {
    struct Vertex {
        float x, y, z, s, t, r, g, b, a;
    };
    struct Draw {
        GLenum mode;
        std::vector<GLint> firsts;
        std::vector<GLsizei> counts;
    };
    std::vector<Cmd> cmds; // may refer to draws (Op::MergedDraw, a[0])
    std::vector<Vertex> vertices;
    std::vector<Draw> draws;
    const Capture* source = nullptr;
    size_t droppedStates = 0, mergedBegins = 0;
};
Merged Merge(const Capture& c);
void ReplayMerged(const Merged& m);

} // namespace glcap
