// The captured entry points, the recorder and the two replays.
#include "bench/engine/GLCapture.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

// Calls with plain value arguments: name, parameter list, argument list.
#define GLCAP_SCALAR_CALLS(X)                                                                                  \
    X(glEnable, (GLenum a0), (a0))                                                                             \
    X(glDisable, (GLenum a0), (a0))                                                                            \
    X(glDepthFunc, (GLenum a0), (a0))                                                                          \
    X(glMatrixMode, (GLenum a0), (a0))                                                                         \
    X(glBegin, (GLenum a0), (a0))                                                                              \
    X(glEnd, (), ())                                                                                           \
    X(glBlendFunc, (GLenum a0, GLenum a1), (a0, a1))                                                           \
    X(glPixelStorei, (GLenum a0, GLint a1), (a0, a1))                                                          \
    X(glTexParameteri, (GLenum a0, GLenum a1, GLint a2), (a0, a1, a2))                                         \
    X(glLoadIdentity, (), ())                                                                                  \
    X(glDepthMask, (GLboolean a0), (a0))                                                                       \
    X(glTexCoord2f, (GLfloat a0, GLfloat a1), (a0, a1))                                                        \
    X(glVertex3f, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))                                          \
    X(glColor4ub, (GLubyte a0, GLubyte a1, GLubyte a2, GLubyte a3), (a0, a1, a2, a3))                          \
    X(glColor4f, (GLfloat a0, GLfloat a1, GLfloat a2, GLfloat a3), (a0, a1, a2, a3))                           \
    X(glPushMatrix, (), ())                                                                                    \
    X(glPopMatrix, (), ())                                                                                     \
    X(glLineWidth, (GLfloat a0), (a0))                                                                         \
    X(glTranslatef, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))                                        \
    X(glScalef, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))                                            \
    X(glReadBuffer, (GLenum a0), (a0))                                                                         \
    X(glDrawBuffer, (GLenum a0), (a0))                                                                         \
    X(glStencilOp, (GLenum a0, GLenum a1, GLenum a2), (a0, a1, a2))                                            \
    X(glStencilFunc, (GLenum a0, GLint a1, GLuint a2), (a0, a1, a2))                                           \
    X(glStencilMask, (GLuint a0), (a0))                                                                        \
    X(glShadeModel, (GLenum a0), (a0))                                                                         \
    X(glRasterPos3f, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))                                       \
    X(glColorMask, (GLboolean a0, GLboolean a1, GLboolean a2, GLboolean a3), (a0, a1, a2, a3))                 \
    X(glAlphaFunc, (GLenum a0, GLclampf a1), (a0, a1))                                                         \
    X(glPushAttrib, (GLbitfield a0), (a0))                                                                     \
    X(glPopAttrib, (), ())                                                                                     \
    X(glPushClientAttrib, (GLbitfield a0), (a0))                                                               \
    X(glPopClientAttrib, (), ())                                                                               \
    X(glEnableClientState, (GLenum a0), (a0))                                                                  \
    X(glDisableClientState, (GLenum a0), (a0))                                                                 \
    X(glHint, (GLenum a0, GLenum a1), (a0, a1))                                                                \
    X(glTexEnvi, (GLenum a0, GLenum a1, GLint a2), (a0, a1, a2))                                               \
    X(glTexGeni, (GLenum a0, GLenum a1, GLint a2), (a0, a1, a2))                                               \
    X(glPointSize, (GLfloat a0), (a0))                                                                         \
    X(glOrtho, (GLdouble a0, GLdouble a1, GLdouble a2, GLdouble a3, GLdouble a4, GLdouble a5),                 \
      (a0, a1, a2, a3, a4, a5))                                                                                \
    X(glLineStipple, (GLint a0, GLushort a1), (a0, a1))                                                        \
    X(glBindTexture, (GLenum a0, GLuint a1), (a0, a1))                                                         \
    X(glScissor, (GLint a0, GLint a1, GLsizei a2, GLsizei a3), (a0, a1, a2, a3))                               \
    X(glViewport, (GLint a0, GLint a1, GLsizei a2, GLsizei a3), (a0, a1, a2, a3))                              \
    X(glClearDepth, (GLclampd a0), (a0))                                                                       \
    X(glClearColor, (GLclampf a0, GLclampf a1, GLclampf a2, GLclampf a3), (a0, a1, a2, a3))                    \
    X(glClearStencil, (GLint a0), (a0))                                                                        \
    X(glClear, (GLbitfield a0), (a0))                                                                          \
    X(glPolygonMode, (GLenum a0, GLenum a1), (a0, a1))                                                         \
    X(glListBase, (GLuint a0), (a0))                                                                           \
    X(glLightModeli, (GLenum a0, GLint a1), (a0, a1))                                                          \
    X(glFrontFace, (GLenum a0), (a0))                                                                          \
    X(glCullFace, (GLenum a0), (a0))                                                                           \
    X(glCopyPixels, (GLint a0, GLint a1, GLsizei a2, GLsizei a3, GLenum a4), (a0, a1, a2, a3, a4))

// Calls the capture lets through without recording: queries (their answers
// are already in the stream) and object set-up a warm frame does not make.
#define GLCAP_UNRECORDED_CALLS(X)                                                                              \
    X(glTexImage2D, void,                                                                                      \
      (GLenum a0, GLint a1, GLint a2, GLsizei a3, GLsizei a4, GLint a5, GLenum a6, GLenum a7, const void* a8),  \
      (a0, a1, a2, a3, a4, a5, a6, a7, a8), true)                                                              \
    X(glNewList, void, (GLuint a0, GLenum a1), (a0, a1), true)                                                 \
    X(glEndList, void, (), (), true)                                                                           \
    X(glDeleteLists, void, (GLuint a0, GLsizei a1), (a0, a1), true)                                            \
    X(glDeleteTextures, void, (GLsizei a0, const GLuint* a1), (a0, a1), true)                                  \
    X(glGenLists, GLuint, (GLsizei a0), (a0), true)                                                            \
    X(glGenTextures, void, (GLsizei a0, GLuint* a1), (a0, a1), true)                                           \
    X(glPrioritizeTextures, void, (GLsizei a0, const GLuint* a1, const GLclampf* a2), (a0, a1, a2), false)

namespace glcap {

// One value per call kept in a stream: the scalar calls in the order GLCAP_SCALAR_CALLS lists
// them, then the calls whose pointer arguments are copied, then two ops that only the recorder or
// the merge produce. Count is never recorded and replays as nothing.
enum class Op : uint16_t {
#define GLCAP_ENUM(name, params, args) name,
    GLCAP_SCALAR_CALLS(GLCAP_ENUM)
#undef GLCAP_ENUM
        glTexGenfv,
    glLoadMatrixd,
    glBitmap,
    glDrawPixels,
    glReadPixels,
    glCallLists,
    DrawArraysCopied, // a[0] mode, a[1] count, a[2] vertex size, a[3] texture coordinate size (0: none)
    MergedDraw,       // a[0] draw index, a[1..4] colour after it, a[5..6] texture coordinates after it
    Count
};

namespace {

// Finds the next definition of the named symbol after this object through RTLD_NEXT. The wrappers
// at the end of this file define the GL names themselves, so this is how each reaches the driver's
// entry point. dlsym gives null when no later object defines the name.
template <class F>
F Real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Bit-copies a value into the low bytes of a zeroed 64-bit slot, so a float keeps its bit pattern
// instead of being converted. T must be at most 8 bytes or the copy would run past the slot.
template <class T>
uint64_t Pack(T v)
{
    uint64_t r = 0;
    std::memcpy(&r, &v, sizeof v);
    return r;
}

// The reverse of Pack: reads back the first sizeof(T) bytes of the slot as a T.
template <class T>
T Unpack(uint64_t r)
{
    T v;
    std::memcpy(&v, &r, sizeof v);
    return v;
}

// Turns the function's parameter types into an index sequence and unpacks a[0], a[1], ... each as
// its own parameter type. This lets one template replay every scalar call; the return value is
// dropped.
template <class R, class... A, size_t... I>
void CallWith(R (*f)(A...), const Cmd& c, std::index_sequence<I...>)
{
    f(Unpack<A>(c.a[I])...);
}

template <class R, class... A>
void CallWith(R (*f)(A...), const Cmd& c)
{
    CallWith(f, c, std::index_sequence_for<A...>{});
}

// The client arrays the engine points at, kept to copy them at each draw.
struct ArrayPointer {
    // The defaults match GL's initial array pointer state: 4 components, float, stride 0, no
    // pointer.
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};
struct ClientArrays {
    // The last pointers set through the wrappers below. glDrawArrays reads them to copy the
    // vertices of each draw.
    ArrayPointer vertex, texCoord;
    bool vertexOn = false, texCoordOn = false;
};

// State shared by every wrapper. on gates recording, capture is the stream being built, and arrays
// tracks pointers whether or not recording is on.
struct Recorder {
    bool on = false;
    Capture capture;
    ClientArrays arrays;

    // Appends a command with only its op set. The reference is valid only until the next push, so
    // callers set blob on it, or on cmds.back(), straight away.
    Cmd& Add(Op op)
    {
        capture.cmds.push_back(Cmd{op});
        return capture.cmds.back();
    }
    template <class... A>
    void Record(Op op, A... args)
    {
        Cmd& c = Add(op);
        [[maybe_unused]] size_t i = 0;
        ((c.a[i++] = Pack(args)), ...);
    }
    // Copies n bytes into a new blob and returns its index for Cmd::blob. Each call adds a blob
    // even when n is 0, so a command that carries an index always finds one.
    uint32_t AddBlob(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        capture.blobs.emplace_back(b, b + n);
        return static_cast<uint32_t>(capture.blobs.size() - 1);
    }
    // Named calls made during the capture that are missing from the stream, one entry per call. A
    // replay of such a capture does not redo the whole frame.
    void Uncaptured(const char* name) { capture.uncaptured.emplace_back(name); }
};

// A function-local static, so the recorder is built on the first wrapper call whenever that
// happens, even before main.
Recorder& Rec()
{
    static Recorder r;
    return r;
}

// Queries one integer state through the driver's glGetIntegerv, looked up once.
GLint Integer(GLenum name)
{
    static auto get = Real<void (*)(GLenum, GLint*)>("glGetIntegerv");
    GLint v = 0;
    get(name, &v);
    return v;
}

// Bytes of a w x h image of 1-byte components in the unpack layout; 0 when
// the layout is one the capture does not copy.
size_t ImageBytes(GLsizei w, GLsizei h, GLenum format, GLenum type, bool pack)
{
    // Only 1-byte components with zero row length and skips are sized. Any other layout gives 0,
    // and the caller names the call uncaptured rather than copying a wrong amount.
    if (type != GL_UNSIGNED_BYTE || Integer(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH) != 0 ||
        Integer(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS) != 0 ||
        Integer(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS) != 0)
        return 0;
    const size_t components = format == GL_RGBA || format == GL_BGRA ? 4 : format == GL_RGB ? 3 : 0;
    if (!components || w < 0 || h < 0)
        return 0;
    const size_t align = static_cast<size_t>(Integer(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT));
    // Each row is padded to the pack or unpack alignment. For example, w 10 in GL_RGB with
    // alignment 4 gives (30 + 3) / 4 * 4 = 32 bytes a row, so h 5 gives 160.
    const size_t row = (static_cast<size_t>(w) * components + align - 1) / align * align;
    return row * static_cast<size_t>(h);
}

// Copies count elements of an array (floats only) tightly packed.
bool CopyArray(const ArrayPointer& a, GLint first, GLsizei count, std::vector<uint8_t>& out)
{
    // A non-float array or one with no pointer is refused, and the caller then leaves the whole
    // draw uncaptured.
    if (a.type != GL_FLOAT || !a.pointer)
        return false;
    const size_t element = sizeof(float) * static_cast<size_t>(a.size);
    // Stride 0 means tightly packed in GL. With size 2 and stride 16, element is 8 bytes, and only
    // the first 8 of every 16 are copied, starting at byte 16 * first.
    const size_t stride = a.stride ? static_cast<size_t>(a.stride) : element;
    const auto* base = static_cast<const uint8_t*>(a.pointer) + stride * static_cast<size_t>(first);
    // Appends to out, so a second call puts the texture coordinates right after the vertices;
    // DrawArraysCopied relies on this layout.
    for (GLsizei i = 0; i < count; ++i)
        out.insert(out.end(), base + stride * static_cast<size_t>(i), base + stride * static_cast<size_t>(i) + element);
    return true;
}

// The driver's entry points for the replays.
struct RealCalls {
// One driver pointer per scalar call, plus the calls the replays need, each resolved when the
// struct is built. Replays call these directly, so they do not pass through this file's recording
// wrappers.
#define GLCAP_REAL(name, params, args) void(*name) params = Real<void(*) params>(#name);
    GLCAP_SCALAR_CALLS(GLCAP_REAL)
#undef GLCAP_REAL
    void (*glTexGenfv)(GLenum, GLenum, const GLfloat*) = Real<decltype(glTexGenfv)>("glTexGenfv");
    void (*glLoadMatrixd)(const GLdouble*) = Real<decltype(glLoadMatrixd)>("glLoadMatrixd");
    void (*glBitmap)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*) =
        Real<decltype(glBitmap)>("glBitmap");
    void (*glDrawPixels)(GLsizei, GLsizei, GLenum, GLenum, const void*) = Real<decltype(glDrawPixels)>("glDrawPixels");
    void (*glReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) =
        Real<decltype(glReadPixels)>("glReadPixels");
    void (*glCallLists)(GLsizei, GLenum, const void*) = Real<decltype(glCallLists)>("glCallLists");
    void (*glVertexPointer)(GLint, GLenum, GLsizei, const void*) = Real<decltype(glVertexPointer)>("glVertexPointer");
    void (*glTexCoordPointer)(GLint, GLenum, GLsizei, const void*) =
        Real<decltype(glTexCoordPointer)>("glTexCoordPointer");
    void (*glColorPointer)(GLint, GLenum, GLsizei, const void*) = Real<decltype(glColorPointer)>("glColorPointer");
    void (*glDrawArrays)(GLenum, GLint, GLsizei) = Real<decltype(glDrawArrays)>("glDrawArrays");
    void (*glMultiDrawArrays)(GLenum, const GLint*, const GLsizei*, GLsizei) =
        Real<decltype(glMultiDrawArrays)>("glMultiDrawArrays");
};

// Built once, on the first replay or merged draw.
const RealCalls& GL()
{
    static const RealCalls r;
    return r;
}

// The destination of a replayed glReadPixels, reused and resized to the recorded byte count. What
// it reads is never looked at; only the cost of the read is replayed.
std::vector<uint8_t>& ReadScratch()
{
    static std::vector<uint8_t> s;
    return s;
}

void ExecMergedDraw(const Merged& m, const Cmd& c);

// Runs one recorded call (m: the merged stream, for its draws).
void Exec(const Capture& cap, const Merged* m, const Cmd& c)
{
    // Dispatches on op: each scalar call unpacks a[] as its own parameters, and the pointer calls
    // rebuild their argument from a[] or from their blob in cap.
    const RealCalls& gl = GL();
    switch (c.op) {
#define GLCAP_CASE(name, params, args)                                                                         \
    case Op::name:                                                                                             \
        CallWith(gl.name, c);                                                                                  \
        break;
        GLCAP_SCALAR_CALLS(GLCAP_CASE)
#undef GLCAP_CASE
    case Op::glTexGenfv: {
        // The recorder stored 1 or 4 floats in a[2..5], the unused ones as zero, so a 4-array is
        // always rebuilt.
        const GLfloat v[4] = {Unpack<float>(c.a[2]), Unpack<float>(c.a[3]), Unpack<float>(c.a[4]),
                              Unpack<float>(c.a[5])};
        gl.glTexGenfv(Unpack<GLenum>(c.a[0]), Unpack<GLenum>(c.a[1]), v);
        break;
    }
    case Op::glLoadMatrixd:
        // The 16 doubles copied when the call was recorded.
        gl.glLoadMatrixd(reinterpret_cast<const GLdouble*>(cap.blobs[c.blob].data()));
        break;
    case Op::glBitmap:
        gl.glBitmap(Unpack<GLsizei>(c.a[0]), Unpack<GLsizei>(c.a[1]), Unpack<GLfloat>(c.a[2]),
                    Unpack<GLfloat>(c.a[3]), Unpack<GLfloat>(c.a[4]), Unpack<GLfloat>(c.a[5]),
                    c.a[6] ? cap.blobs[c.blob].data() : nullptr);
        break;
    case Op::glDrawPixels:
        gl.glDrawPixels(Unpack<GLsizei>(c.a[0]), Unpack<GLsizei>(c.a[1]), Unpack<GLenum>(c.a[2]),
                        Unpack<GLenum>(c.a[3]), cap.blobs[c.blob].data());
        break;
    case Op::glReadPixels: {
        auto& scratch = ReadScratch();
        // a[6] holds the byte count ImageBytes computed at capture.
        scratch.resize(c.a[6]);
        gl.glReadPixels(Unpack<GLint>(c.a[0]), Unpack<GLint>(c.a[1]), Unpack<GLsizei>(c.a[2]),
                        Unpack<GLsizei>(c.a[3]), Unpack<GLenum>(c.a[4]), Unpack<GLenum>(c.a[5]), scratch.data());
        break;
    }
    case Op::glCallLists:
        // Replays the list names copied at capture. The lists themselves must exist in the context
        // at replay, since glNewList and glEndList are passed through unrecorded.
        gl.glCallLists(Unpack<GLsizei>(c.a[0]), Unpack<GLenum>(c.a[1]), cap.blobs[c.blob].data());
        break;
    case Op::DrawArraysCopied: {
        // The blob holds count vertices of vsize floats, then count texture coordinates of tsize
        // floats. For example, count 4 with vsize 2 and tsize 2 puts the texture coordinates at
        // byte 32. The stream's own glEnableClientState calls decide which arrays are read.
        const auto& data = cap.blobs[c.blob];
        const auto count = static_cast<GLsizei>(c.a[1]);
        const auto vsize = static_cast<GLint>(c.a[2]), tsize = static_cast<GLint>(c.a[3]);
        gl.glVertexPointer(vsize, GL_FLOAT, 0, data.data());
        if (tsize)
            gl.glTexCoordPointer(tsize, GL_FLOAT, 0,
                                 data.data() + sizeof(float) * static_cast<size_t>(vsize) * static_cast<size_t>(count));
        gl.glDrawArrays(static_cast<GLenum>(c.a[0]), 0, count);
        break;
    }
    case Op::MergedDraw:
        ExecMergedDraw(*m, c);
        break;
    case Op::Count:
        break;
    }
}

void ExecMergedDraw(const Merged& m, const Cmd& c)
{
    const RealCalls& gl = GL();
    // a[0] indexes the draw in m.draws. Every draw shares one interleaved vertex array with stride
    // sizeof(Vertex), and each run's first is an index into it.
    const Merged::Draw& d = m.draws[c.a[0]];
    const auto* v = m.vertices.data();
    constexpr GLsizei kStride = sizeof(Merged::Vertex);
    // Saving and restoring the client array state puts back whatever arrays the stream itself had
    // enabled and pointed at for its later commands.
    gl.glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glVertexPointer(3, GL_FLOAT, kStride, &v->x);
    gl.glTexCoordPointer(2, GL_FLOAT, kStride, &v->s);
    gl.glColorPointer(4, GL_FLOAT, kStride, &v->r);
    // A single run uses glDrawArrays. Several runs, as strips or fans kept apart, go to
    // glMultiDrawArrays with their firsts and counts.
    if (d.counts.size() == 1)
        gl.glDrawArrays(d.mode, d.firsts[0], d.counts[0]);
    else
        gl.glMultiDrawArrays(d.mode, d.firsts.data(), d.counts.data(), static_cast<GLsizei>(d.counts.size()));
    gl.glPopClientAttrib();
    // A colour array leaves the current colour undefined: put back the one the stream had.
    gl.glColor4f(Unpack<float>(c.a[1]), Unpack<float>(c.a[2]), Unpack<float>(c.a[3]), Unpack<float>(c.a[4]));
    // The texture coordinate is put back too, as the array left it undefined the same way.
    gl.glTexCoord2f(Unpack<float>(c.a[5]), Unpack<float>(c.a[6]));
}

} // namespace

// Resets the stream and stores GL's current colour and texture coordinate. Merge starts from
// these, so vertices sent before the stream's first glColor get the right colour. Recording begins
// only after that.
void BeginCapture()
{
    Recorder& r = Rec();
    r.capture = Capture{};
    static auto getf = Real<void (*)(GLenum, GLfloat*)>("glGetFloatv");
    getf(GL_CURRENT_COLOR, r.capture.color);
    float tc[4];
    getf(GL_CURRENT_TEXTURE_COORDS, tc);
    r.capture.texCoord[0] = tc[0];
    r.capture.texCoord[1] = tc[1];
    r.on = true;
}

// Stops recording and moves the stream out. The recorder keeps a moved-from capture until the next
// BeginCapture resets it.
Capture EndCapture()
{
    Recorder& r = Rec();
    r.on = false;
    return std::move(r.capture);
}

// The total bytes of pixels copied for glDrawPixels calls.
size_t DrawnPixelBytes(const Capture& c)
{
    size_t n = 0;
    for (const Cmd& cmd : c.cmds)
        if (cmd.op == Op::glDrawPixels)
            n += c.blobs[cmd.blob].size();
    return n;
}

// Replays every command in recorded order. The recorder never makes a MergedDraw, so no merged
// stream is needed.
void ReplayAsSent(const Capture& c)
{
    for (const Cmd& cmd : c.cmds)
        Exec(c, nullptr, cmd);
}

// Commands kept from the capture still read its blobs through m.source, so that capture must
// outlive the merged stream.
void ReplayMerged(const Merged& m)
{
    for (const Cmd& cmd : m.cmds)
        Exec(*m.source, &m, cmd);
}

// ---- merging ----

namespace {

bool Independent(GLenum mode)
{
    // In these modes each primitive uses its own vertices, so two Begin/End blocks can be drawn as
    // one run. Strips, loops and fans share vertices between primitives and must stay separate
    // runs.
    return mode == GL_POINTS || mode == GL_LINES || mode == GL_TRIANGLES || mode == GL_QUADS;
}

// Setters whose repeat with the same arguments changes nothing; the key
// tells apart the state each sets (per capability for enable/disable).
bool StateKey(const Cmd& c, std::pair<int, uint64_t>& key)
{
    switch (c.op) {
    case Op::glEnable:
    case Op::glDisable:
        key = {-1, c.a[0]};
        return true;
    case Op::glEnableClientState:
    case Op::glDisableClientState:
        key = {-2, c.a[0]};
        return true;
    case Op::glBlendFunc:
    case Op::glDepthFunc:
    case Op::glDepthMask:
    case Op::glLineWidth:
    case Op::glPointSize:
    case Op::glLineStipple:
    case Op::glStencilFunc:
    case Op::glStencilOp:
    case Op::glStencilMask:
    case Op::glColorMask:
    case Op::glAlphaFunc:
    case Op::glShadeModel:
    case Op::glMatrixMode:
    case Op::glListBase:
    case Op::glPolygonMode:
    case Op::glFrontFace:
    case Op::glCullFace:
        key = {static_cast<int>(c.op), 0};
        return true;
    case Op::glBindTexture:
    case Op::glTexEnvi:
        // glBindTexture is keyed by target only, since its second term is multiplied by false.
        // glTexEnvi is keyed by target * 65536 + pname, so different parameters of one environment
        // are tracked apart.
        key = {static_cast<int>(c.op), c.a[0] * 65536 + c.a[1] * (c.op == Op::glTexEnvi)};
        return true;
    default:
        return false;
    }
}

// Walks a capture once, filling m.cmds, m.draws and m.vertices. color and tex follow the stream's
// current colour and texture coordinate, and states holds the last setter seen per key.
struct MergeState {
    Merged& m;
    const Capture& cap;
    float color[4] = {}, tex[2] = {};
    bool glColorStale = false; // GL's current colour differs from the stream's
    std::map<std::pair<int, uint64_t>, Cmd> states = {};
    bool inBegin = false;
    GLenum beginMode = 0;
    GLint beginFirst = 0;
    int pending = -1; // draw being gathered

    // Called before every command that reaches m.cmds. A pending draw is emitted as MergedDraw
    // carrying the stream's colour and texture coordinate, which it restores after drawing. With
    // no draw pending, a changed colour is emitted as glColor4f and glTexCoord2f so GL agrees with
    // the stream before the next command.
    void Flush()
    {
        if (pending >= 0) {
            Cmd c{Op::MergedDraw};
            c.a[0] = static_cast<uint64_t>(pending);
            for (int i = 0; i < 4; ++i)
                c.a[1 + i] = Pack(color[i]);
            c.a[5] = Pack(tex[0]);
            c.a[6] = Pack(tex[1]);
            m.cmds.push_back(c);
            pending = -1;
            glColorStale = false;
        } else if (glColorStale) {
            Cmd c{Op::glColor4f};
            for (int i = 0; i < 4; ++i)
                c.a[i] = Pack(color[i]);
            m.cmds.push_back(c);
            Cmd t{Op::glTexCoord2f};
            t.a[0] = Pack(tex[0]);
            t.a[1] = Pack(tex[1]);
            m.cmds.push_back(t);
            glColorStale = false;
        }
    }

    // A setter with the same op and the same arguments as the last one under its key changes
    // nothing and is dropped. Otherwise it becomes the last one. For example, glEnable(GL_BLEND),
    // glDisable(GL_BLEND), glEnable(GL_BLEND) keeps all three. The check runs before Flush, so a
    // dropped setter does not split a pending draw.
    bool Redundant(const Cmd& c)
    {
        std::pair<int, uint64_t> key;
        if (!StateKey(c, key))
            return false;
        auto it = states.find(key);
        if (it != states.end() && it->second.op == c.op && std::memcmp(it->second.a, c.a, sizeof c.a) == 0)
            return true;
        states[key] = c;
        return false;
    }

    // Emits nothing now: later vertices take this colour, and the stale flag makes the next Flush
    // send it.
    void SetColor(float r, float g, float b, float a)
    {
        color[0] = r, color[1] = g, color[2] = b, color[3] = a;
        glColorStale = true;
    }

    // A block joins the pending draw when the modes match; a different mode flushes it and starts
    // a new draw. beginFirst is the index the block's first vertex will get.
    void Begin(GLenum mode)
    {
        ++m.mergedBegins;
        inBegin = true;
        beginMode = mode;
        beginFirst = static_cast<GLint>(m.vertices.size());
        if (pending >= 0 && (m.draws[pending].mode != mode))
            Flush();
        if (pending < 0) {
            m.draws.push_back(Merged::Draw{mode, {}, {}});
            pending = static_cast<int>(m.draws.size() - 1);
        }
    }

    // Requires a Begin first, as it uses the pending draw. In independent modes the block's
    // vertices directly follow the previous run, so they are added onto it. For example, GL_QUADS
    // blocks of 4 and 8 become one run of 12, while GL_LINE_STRIP blocks of 4 and 8 become firsts
    // {0, 4} and counts {4, 8}.
    void End()
    {
        inBegin = false;
        auto& d = m.draws[pending];
        const auto count = static_cast<GLsizei>(m.vertices.size()) - beginFirst;
        if (Independent(beginMode) && !d.counts.empty())
            d.counts.back() += count;
        else {
            d.firsts.push_back(beginFirst);
            d.counts.push_back(count);
        }
    }

    // An array draw joins the runs as the same vertices between Begin and End
    // (with the current colour, and its own texture coordinates when it has them).
    void AddArrays(const Cmd& c)
    {
        const auto* f = reinterpret_cast<const float*>(cap.blobs[c.blob].data());
        // Missing texture coordinates take the current one. With tsize 1 only s comes from the
        // array, and a 2-component vertex gets z 0.
        const size_t count = c.a[1], vsize = c.a[2], tsize = c.a[3];
        const float* t = f + vsize * count;
        Begin(static_cast<GLenum>(c.a[0]));
        for (size_t i = 0; i < count; ++i, f += vsize) {
            const float s = tsize ? t[i * tsize] : tex[0], u = tsize > 1 ? t[i * tsize + 1] : tex[1];
            m.vertices.push_back({f[0], f[1], vsize == 3 ? f[2] : 0.0f, s, u, color[0], color[1], color[2], color[3]});
        }
        End();
    }

    // Colours, texture coordinates, vertices and Begin/End, and array draws of 2 or 3 components,
    // are absorbed into vertices and draws. Anything else, including 4-component array draws, goes
    // through to m.cmds unless it is a redundant setter.
    void Step(const Cmd& c)
    {
        switch (c.op) {
        case Op::glColor4ub:
            // Bytes become floats in [0, 1]: 255 gives 1.0 and 128 about 0.502.
            SetColor(static_cast<uint8_t>(c.a[0]) / 255.0f, static_cast<uint8_t>(c.a[1]) / 255.0f,
                     static_cast<uint8_t>(c.a[2]) / 255.0f, static_cast<uint8_t>(c.a[3]) / 255.0f);
            return;
        case Op::glColor4f:
            SetColor(Unpack<float>(c.a[0]), Unpack<float>(c.a[1]), Unpack<float>(c.a[2]), Unpack<float>(c.a[3]));
            return;
        case Op::glTexCoord2f:
            tex[0] = Unpack<float>(c.a[0]);
            tex[1] = Unpack<float>(c.a[1]);
            // Marks the colour stale too, because Flush sends colour and texture coordinate
            // together.
            glColorStale = true;
            return;
        case Op::glVertex3f:
            m.vertices.push_back({Unpack<float>(c.a[0]), Unpack<float>(c.a[1]), Unpack<float>(c.a[2]), tex[0], tex[1],
                                  color[0], color[1], color[2], color[3]});
            return;
        case Op::glBegin:
            Begin(static_cast<GLenum>(c.a[0]));
            return;
        case Op::glEnd:
            End();
            return;
        case Op::DrawArraysCopied:
            if (c.a[2] == 2 || c.a[2] == 3) {
                AddArrays(c);
                return;
            }
            break;
        default:
            break;
        }
        if (Redundant(c)) {
            ++m.droppedStates;
            return;
        }
        Flush();
        // After a pop or a list call GL's state is no longer what states holds, so the next setter
        // of any kind is kept.
        if (c.op == Op::glPopAttrib || c.op == Op::glCallLists)
            states.clear(); // restored or list-set states are no longer known
        m.cmds.push_back(c);
    }
};

} // namespace

// Starts from the colour and texture coordinate saved by BeginCapture. The final Flush emits the
// last pending draw or colour. The result points at c.
Merged Merge(const Capture& c)
{
    Merged m;
    m.source = &c;
    MergeState s{m, c};
    std::copy(c.color, c.color + 4, s.color);
    std::copy(c.texCoord, c.texCoord + 2, s.tex);
    for (const Cmd& cmd : c.cmds)
        s.Step(cmd);
    s.Flush();
    return m;
}

} // namespace glcap

// ---- the captured entry points ----

using glcap::Op;
using glcap::Rec;

// Adds a leading comma only when the argument list is non-empty, so GLCAP_ARGS() after Op::glEnd
// adds nothing.
#define GLCAP_ARGS(...) __VA_OPT__(, ) __VA_ARGS__
// Each expansion defines an extern "C" function with GL's own name, so the program's calls land
// here ahead of the library's. It records the call while on, then always forwards it to the
// driver's function, looked up once.
#define GLCAP_DEFINE(name, params, args)                                                                       \
    extern "C" void name params                                                                                \
    {                                                                                                          \
        static const auto real = glcap::Real<void(*) params>(#name);                                           \
        if (Rec().on)                                                                                          \
            Rec().Record(Op::name GLCAP_ARGS args);                                                            \
        real args;                                                                                             \
    }
// Defines one recording wrapper for each scalar call.
GLCAP_SCALAR_CALLS(GLCAP_DEFINE)
#undef GLCAP_DEFINE

#define GLCAP_PASS(name, ret, params, args, flag)                                                              \
    extern "C" ret name params                                                                                 \
    {                                                                                                          \
        static const auto real = glcap::Real<ret(*) params>(#name);                                            \
        if (flag && Rec().on)                                                                                  \
            Rec().Uncaptured(#name);                                                                           \
        return real args;                                                                                      \
    }
GLCAP_UNRECORDED_CALLS(GLCAP_PASS)
#undef GLCAP_PASS

extern "C" void glColor4ubv(const GLubyte* v)
{
    // Goes through this file's glColor4ub, so the vector form is recorded as the scalar one; the
    // driver's glColor4ubv is not called.
    glColor4ub(v[0], v[1], v[2], v[3]);
}

extern "C" void glColor4fv(const GLfloat* v)
{
    // The same for floats: recorded as glColor4f.
    glColor4f(v[0], v[1], v[2], v[3]);
}

extern "C" void glTexGenfv(GLenum coord, GLenum pname, const GLfloat* params)
{
    static const auto real = glcap::Real<void (*)(GLenum, GLenum, const GLfloat*)>("glTexGenfv");
    if (Rec().on) {
        // GL_TEXTURE_GEN_MODE passes one value and the plane parameters pass four. Reading only n
        // keeps a one-element array from being read past, and the rest stay zero.
        const int n = pname == GL_TEXTURE_GEN_MODE ? 1 : 4;
        float v[4] = {};
        for (int i = 0; i < n; ++i)
            v[i] = params[i];
        Rec().Record(Op::glTexGenfv, coord, pname, v[0], v[1], v[2], v[3]);
    }
    real(coord, pname, params);
}

extern "C" void glLoadMatrixd(const GLdouble* m)
{
    static const auto real = glcap::Real<void (*)(const GLdouble*)>("glLoadMatrixd");
    if (Rec().on)
        Rec().Add(Op::glLoadMatrixd).blob = Rec().AddBlob(m, 16 * sizeof(GLdouble));
    real(m);
}

extern "C" void glBitmap(GLsizei w, GLsizei h, GLfloat xo, GLfloat yo, GLfloat xm, GLfloat ym, const GLubyte* bitmap)
{
    static const auto real =
        glcap::Real<void (*)(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*)>("glBitmap");
    if (Rec().on) {
        const size_t align = static_cast<size_t>(glcap::Integer(GL_UNPACK_ALIGNMENT));
        // Each bitmap row takes (w + 7) / 8 bytes, padded to the unpack alignment. For example, w
        // 10, h 12 and alignment 4 give 2 bytes padded to 4, so 48 bytes; a null bitmap copies
        // nothing.
        const size_t row = (static_cast<size_t>(w > 0 ? w : 0) + 7) / 8;
        const size_t bytes = bitmap ? (row + align - 1) / align * align * static_cast<size_t>(h > 0 ? h : 0) : 0;
        Rec().Record(Op::glBitmap, w, h, xo, yo, xm, ym, bitmap != nullptr);
        Rec().capture.cmds.back().blob = Rec().AddBlob(bitmap, bytes);
    }
    real(w, h, xo, yo, xm, ym, bitmap);
}

extern "C" void glDrawPixels(GLsizei w, GLsizei h, GLenum format, GLenum type, const void* pixels)
{
    static const auto real = glcap::Real<void (*)(GLsizei, GLsizei, GLenum, GLenum, const void*)>("glDrawPixels");
    if (Rec().on) {
        // Only a sized layout with pixels present is copied. Otherwise the call is named
        // uncaptured, but it still reaches the driver.
        if (const size_t bytes = glcap::ImageBytes(w, h, format, type, false); bytes && pixels) {
            Rec().Record(Op::glDrawPixels, w, h, format, type);
            Rec().capture.cmds.back().blob = Rec().AddBlob(pixels, bytes);
        } else
            Rec().Uncaptured("glDrawPixels");
    }
    real(w, h, format, type, pixels);
}

extern "C" void glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels)
{
    static const auto real =
        glcap::Real<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    if (Rec().on) {
        // No pixels are kept, only the byte count the replay reads into the scratch buffer.
        if (const size_t bytes = glcap::ImageBytes(w, h, format, type, true))
            Rec().Record(Op::glReadPixels, x, y, w, h, format, type, static_cast<uint64_t>(bytes));
        else
            Rec().Uncaptured("glReadPixels");
    }
    real(x, y, w, h, format, type, pixels);
}

extern "C" void glCallLists(GLsizei n, GLenum type, const void* lists)
{
    static const auto real = glcap::Real<void (*)(GLsizei, GLenum, const void*)>("glCallLists");
    if (Rec().on) {
        // The size of one list name for each integer type. Any other type gives 0 and the call is
        // named uncaptured; for example, 3 names of GL_UNSIGNED_SHORT copy 6 bytes.
        const size_t size = type == GL_UNSIGNED_BYTE || type == GL_BYTE     ? 1
                            : type == GL_UNSIGNED_SHORT || type == GL_SHORT ? 2
                            : type == GL_UNSIGNED_INT || type == GL_INT     ? 4
                                                                            : 0;
        if (size && n >= 0) {
            Rec().Record(Op::glCallLists, n, type);
            Rec().capture.cmds.back().blob = Rec().AddBlob(lists, size * static_cast<size_t>(n));
        } else
            Rec().Uncaptured("glCallLists");
    }
    real(n, type, lists);
}

extern "C" void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* p)
{
    static const auto real = glcap::Real<void (*)(GLint, GLenum, GLsizei, const void*)>("glVertexPointer");
    // Tracked even while not recording, since the pointer a captured draw uses may have been set
    // before the capture began.
    Rec().arrays.vertex = {size, type, stride, p};
    real(size, type, stride, p);
}

extern "C" void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* p)
{
    static const auto real = glcap::Real<void (*)(GLint, GLenum, GLsizei, const void*)>("glTexCoordPointer");
    Rec().arrays.texCoord = {size, type, stride, p};
    real(size, type, stride, p);
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static const auto real = glcap::Real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    static const auto isEnabled = glcap::Real<GLboolean (*)(GLenum)>("glIsEnabled");
    if (Rec().on) {
        const glcap::ClientArrays& a = Rec().arrays;
        // The texture coordinate array is optional; when it is on, its coordinates are copied
        // after the vertices.
        const bool tex = isEnabled(GL_TEXTURE_COORD_ARRAY);
        std::vector<uint8_t> data;
        // Only float vertex arrays, with no colour or normal array, are copied, and only the
        // elements first to first + count - 1. The copy is recorded as packed with stride 0, so
        // the replay draws from index 0 and never reads the engine's memory. Any other draw is
        // named uncaptured.
        if (isEnabled(GL_VERTEX_ARRAY) && !isEnabled(GL_COLOR_ARRAY) && !isEnabled(GL_NORMAL_ARRAY) &&
            glcap::CopyArray(a.vertex, first, count, data) && (!tex || glcap::CopyArray(a.texCoord, first, count, data))) {
            Rec().Record(Op::DrawArraysCopied, mode, count, a.vertex.size, tex ? a.texCoord.size : 0);
            Rec().capture.cmds.back().blob = Rec().AddBlob(data.data(), data.size());
        } else
            Rec().Uncaptured("glDrawArrays");
    }
    real(mode, first, count);
}
