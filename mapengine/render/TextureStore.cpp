/*
 * Keeps a fixed array of CTexture slots whose GL names are generated together in Create, finds or
 * loads bitmaps by file name into the next free slot, and draws bitmap-font text as immediate-mode
 * quads from a 16 by 16 glyph atlas. Every text routine starts with BeginText, which binds the
 * font mipmapped and sets its filters, texture environment and over blending, and leaves texturing
 * off when done. Glyph advances come from the font's 256 widths scaled by its reference and the
 * size. Destroy sets capacity to zero, so loads return -1 until Create runs again.
 */
#include "mapengine/render/TextureStore.h"

#include "mapengine/render/GLTextBatch.h"

#include <GL/gl.h>

#include <cstring>

namespace {

// The atlas is 16 cells across and 16 down, one per byte code.
constexpr float kCell = 1.0f / 16.0f;

struct Vec {
    float x, y;
};

// One glyph square from (x, y): side size along (dx, dy) and across
// (-dy, dx), textured with the cell of code c (half a turn when reversed).
// Its four corners, inside a glBegin(GL_QUADS).
void GlyphVertices(float x, float y, float z, float dx, float dy, float size, unsigned char c,
                   bool reversed, bool textured)
{
    // Example: c = 65 gives s0 = 1/16 and t0 = 4/16, the second cell of the fifth row.
    const float s0 = (c % 16) * kCell, t0 = (c / 16) * kCell;
    const float s1 = s0 + kCell, t1 = t0 + kCell;
    // Example: (0, 0) with dx = 1, dy = 0 and size 16 gives (0, 0), (16, 0), (16, 16), (0, 16).
    const Vec corner[4] = {{x, y},
                           {x + dx * size, y + dy * size},
                           {x + dx * size - dy * size, y + dy * size + dx * size},
                           {x - dy * size, y + dx * size}};
    const Vec tex[4] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    for (int i = 0; i < 4; ++i) {
        if (textured) {
            // Reversed, corner 0 takes the cell's opposite corner (s1, t1): the glyph turns half a
            // turn in place.
            const Vec& t = tex[reversed ? (i + 2) % 4 : i];
            glTexCoord2f(t.x, t.y);
        }
        glVertex3f(corner[i].x, corner[i].y, z);
    }
}

void GlyphQuad(float x, float y, float z, float dx, float dy, float size, unsigned char c,
               bool reversed, bool textured)
{
    glBegin(GL_QUADS);
    GlyphVertices(x, y, z, dx, dy, size, c, reversed, textured);
    glEnd();
}

void EndText()
{
    // Both are left off whatever they were before the text.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

} // namespace

CTextureStore::~CTextureStore()
{
    // Destroy already marks every texture as not uploaded, so Reset's Unload makes no GL call on
    // the deleted names.
    Destroy();
    for (CTexture& t : m_textures) {
        t.ForgetUpload();
        t.Reset();
    }
}

void CTextureStore::Create()
{
    if (m_created)
        return;
    // Name i belongs to slot i, as FindOrLoadAs hands them out.
    glGenTextures(kSlots, m_names.data());
    m_capacity = kSlots;
    m_created = true;
}

void CTextureStore::Destroy()
{
    if (m_created)
        glDeleteTextures(kSlots, m_names.data());
    // The names are gone, and the textures with them.
    for (CTexture& t : m_textures)
        t.ForgetUpload();
    // With m_used at zero, later loads overwrite the slots from 0.
    m_used = 0;
    m_capacity = 0;
    m_created = false;
}

int CTextureStore::FindOrLoadAs(const std::string& file, LoadKind kind)
{
    // Matching is by file name only: a file first loaded plain and then asked for as a font
    // returns the plain slot, which has no widths.
    for (int i = 0; i < m_used; ++i)
        if (m_textures[i].GetFile() == file)
            return i;
    // A full store returns -1 and loads nothing.
    if (m_used >= m_capacity)
        return -1;
    const int slot = m_used;
    CTexture& t = m_textures[slot];
    switch (kind) {
    case LoadKind::Plain: t.Load(slot, m_names[slot], m_folder, file); break;
    case LoadKind::Mipmapped: t.LoadMipmapped(slot, m_names[slot], m_folder, file); break;
    case LoadKind::Font: t.LoadFont(slot, m_names[slot], m_folder, file); break;
    }
    ++m_used;
    return slot;
}

int CTextureStore::FindOrLoad(const std::string& file)
{
    return FindOrLoadAs(file, LoadKind::Plain);
}

int CTextureStore::FindOrLoadMipmapped(const std::string& file)
{
    return FindOrLoadAs(file, LoadKind::Mipmapped);
}

int CTextureStore::FindOrLoadFont(const std::string& file)
{
    // m_currentFont becomes -1 too when the store is full.
    m_currentFont = FindOrLoadAs(file, LoadKind::Font);
    return m_currentFont;
}

CTexture* CTextureStore::GetTexture(int slot)
{
    return (slot >= 0 && slot < m_used) ? &m_textures[slot] : nullptr;
}

void CTextureStore::Bind(int slot, bool mipmapped)
{
    if (CTexture* t = GetTexture(slot))
        t->Bind(mipmapped, static_cast<float>(kSlots - slot) / kSlots);
}

float CTextureStore::GetCharAdvance(int slot, float size, unsigned char c)
{
    const CTexture* t = GetTexture(slot);
    if (!t || !t->GetWidths())
        return -1.0f;
    // Example: reference 24, size 12 and width 8 give an advance of 24 / 12 * 8 = 16.
    return t->GetFontReference() / size * (*t->GetWidths())[c];
}

float CTextureStore::GetTextWidth(int slot, float size, const char* text)
{
    const CTexture* t = GetTexture(slot);
    if (!t || !t->GetWidths() || !text)
        return -1.0f;
    float width = 0.0f;
    for (const char* p = text; *p; ++p)
        width += GetCharAdvance(slot, size, static_cast<unsigned char>(*p));
    return width;
}

const std::array<int32_t, 256>* CTextureStore::BeginText(int slot, bool nearestMagnify)
{
    glEnable(GL_TEXTURE_2D);
    // Texturing is enabled even when the slot is invalid and nothing is bound.
    Bind(slot, true);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearestMagnify ? GL_NEAREST : GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    // The texture matrix is reset to identity, and the caller's matrix mode is restored
    // afterwards.
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(static_cast<GLenum>(mode));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    const CTexture* t = GetTexture(slot);
    // Null when the slot is invalid or holds no font widths.
    return t ? t->GetWidths() : nullptr;
}

void CTextureStore::DrawTextPass(float x, float y, float z, const char* text, float dx, float dy,
                                 float size, int slot, bool reversed, float offsetAlong,
                                 float offsetAcross, const uint8_t* textColour,
                                 const uint8_t* plateColour)
{
    if (slot < 0 || !text)
        return;
    const std::array<int32_t, 256>* widths = BeginText(slot, false);
    const size_t n = std::strlen(text);
    // EndText still runs here, since BeginText has already enabled texturing and blending.
    if (!widths || n == 0) {
        EndText();
        return;
    }
    // Reversal applies only to text running leftward: glyphs go last to first, each turned half a
    // turn so they read upright.
    reversed = reversed && dx < 0;
    const float k = GetTexture(slot)->GetFontReference() / size;
    if (offsetAlong != 0 || offsetAcross != 0) {
        // Offsets follow the text's direction, along (dx, dy) and across (-dy, dx): with dx 0, dy
        // 1, along 2 and across 3, x moves by -3 and y by 2.
        x += dx * offsetAlong - dy * offsetAcross;
        y += dy * offsetAlong + dx * offsetAcross;
    }
    if (reversed) {
        // Example: size 16, a last-glyph width of 10 and k 1.5 move the start back (16 - 10) * 1.5
        // = 9 along the line.
        const float back = (size - (*widths)[static_cast<unsigned char>(text[n - 1])]) * k;
        x -= dx * back;
        y -= dy * back;
    }
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[reversed ? n - 1 - i : i]);
        if (plateColour && plateColour[3] != 0) {
            glDisable(GL_TEXTURE_2D);
            // An opaque plate is drawn unblended; any other alpha is blended.
            if (plateColour[3] == 255)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
            // The plate uses GL_LESS and the text GL_LEQUAL, so a glyph at the plate's z passes
            // over it; the depth function is not restored.
            glDepthFunc(GL_LESS);
            glColor4ubv(plateColour);
            GlyphQuad(x, y, z, dx, dy, size, c, reversed, false);
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
        }
        // Without a text colour the current colour and depth function stay as they are.
        if (textColour) {
            glDepthFunc(GL_LEQUAL);
            glColor4ubv(textColour);
        }
        GlyphQuad(x, y, z, dx, dy, size, c, reversed, true);
        x += dx * k * (*widths)[c];
        y += dy * k * (*widths)[c];
    }
    EndText();
}

void CTextureStore::DrawText(float x, float y, float z, const char* text, float dx, float dy,
                             float size, int slot, bool reversed, float offsetAlong,
                             float offsetAcross)
{
    DrawTextPass(x, y, z, text, dx, dy, size, slot, reversed, offsetAlong, offsetAcross, nullptr,
                 nullptr);
}

void CTextureStore::DrawTextBackground(float x, float y, float z, const char* text, float dx,
                                       float dy, float size, int slot, bool reversed,
                                       float offsetAlong, float offsetAcross,
                                       const uint8_t textColour[4], const uint8_t plateColour[4])
{
    DrawTextPass(x, y, z, text, dx, dy, size, slot, reversed, offsetAlong, offsetAcross,
                 textColour, plateColour);
}

void CTextureStore::DrawTextOutline(float x, float y, float z, const char* text, float dx, float dy,
                                    float size, int slot, float offsetAlong, float offsetAcross)
{
    if (slot < 0 || !text)
        return;
    const std::array<int32_t, 256>* widths = BeginText(slot, false);
    if (widths && *text) {
        const float k = GetTexture(slot)->GetFontReference() / size;
        x += dx * offsetAlong - dy * offsetAcross;
        y += dy * offsetAlong + dx * offsetAcross;
        glBegin(GL_QUADS);
        for (const char* p = text; *p; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            // All eight offsets go into one glBegin; they are added to x and y directly, not
            // turned with (dx, dy), and drawn in the current colour.
            for (const auto& o : CGLTextBatch::kHaloOffsets)
                GlyphVertices(x + o[0], y + o[1], z, dx, dy, size, c, false, true);
            x += dx * k * (*widths)[c];
            y += dy * k * (*widths)[c];
        }
        glEnd();
    }
    EndText();
}

void CTextureStore::DrawTextCentered(float x, float y, float z, const char* text, float dx,
                                     float dy, float size, int slot, bool reversed,
                                     float offsetAcross, const uint8_t textColour[4],
                                     const uint8_t plateColour[4])
{
    // Both colours are required; a missing one draws nothing.
    if (slot < 0 || !text || !textColour || !plateColour)
        return;
    const std::array<int32_t, 256>* widths = BeginText(slot, true);
    if (!widths) {
        EndText();
        return;
    }
    reversed = reversed && dx < 0;
    // Here k is size over reference times 0.75: size 16, reference 32 and width 20 give an advance
    // of 0.375 * 20 = 7.5.
    const float k = size / GetTexture(slot)->GetFontReference() * 0.75f;
    const size_t n = std::strlen(text);
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i)
        total += k * (*widths)[static_cast<unsigned char>(text[i])];
    // The start moves back half the summed width of the characters; the leading blank's width is
    // not in the sum.
    const float along = -total / 2;
    x += dx * along - dy * offsetAcross;
    y += dy * along + dx * offsetAcross;

    const Vec first = {x, y};
    Vec last = first;
    // A blank cell leads, then the characters, each on its plate.
    for (size_t i = 0; i <= n; ++i) {
        const unsigned char c =
            i == 0 ? ' ' : static_cast<unsigned char>(text[reversed ? n - i : i - 1]);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_TEXTURE_2D);
        if (plateColour[3] == 255)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        glColor4ubv(plateColour);
        GlyphQuad(x, y, z, dx, dy, size, c, reversed, false);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glColor4ubv(textColour);
        GlyphQuad(x, y, z, dx, dy, size, c, reversed, true);
        // last keeps the origin of the final cell for the frame.
        last = {x, y};
        x += dx * k * (*widths)[c];
        y += dy * k * (*widths)[c];
    }

    glDisable(GL_TEXTURE_2D);
    if (textColour[3] == 255)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    glColor4ubv(textColour);
    // The frame runs from the first cell's near corner to the last cell's far corner, a glyph size
    // across, in the text colour.
    glBegin(GL_LINE_LOOP);
    glVertex3f(first.x, first.y, z);
    glVertex3f(last.x + dx * size, last.y + dy * size, z);
    glVertex3f(last.x + dx * size - dy * size, last.y + dy * size + dx * size, z);
    glVertex3f(first.x - dy * size, first.y + dx * size, z);
    glEnd();
    // Leaves blending and texturing off, like EndText.
    glDisable(GL_BLEND);
}
