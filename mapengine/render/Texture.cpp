/*
 * Holds one bitmap file as a texture slot. The Load functions reset the slot, record its names and
 * read only the image's size and depth, LoadPixels reads the pixels later and keeps them only when
 * they match those sizes, and Bind uploads them on first use as one level or as mipmaps. The
 * uploaded and mipmapped flags let Bind skip work and turn a plain upload into a mipmapped one.
 * Unload swaps the GL image for a 1x1 white one; Reset returns the slot to empty.
 */
#include "mapengine/render/Texture.h"

#include "mapengine/image/BmpImage.h"

#include <GL/gl.h>
#include <GL/glu.h>

CTexture::~CTexture()
{
    // Reset calls Unload, which makes GL calls while the texture is marked uploaded.
    Reset();
}

std::string CTexture::Path() const
{
    // Folders may come in the Windows form ("...\\Res\\"); paths are built with '/'.
    std::string path = m_folder;
    // Example: folder "Res\\Tex" and file "a.bmp" give "Res/Tex/a.bmp"; an empty folder gives the
    // file name alone.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + m_file;
}

bool CTexture::LoadWith(int slot, uint32_t glName, const std::string& folder,
                        const std::string& file, bool alpha, bool whiteTransparent)
{
    // Resetting first makes a reused slot give up its old upload and pixels before it takes the
    // new names.
    Reset();
    m_slot = slot;
    m_glName = glName;
    m_folder = folder;
    m_file = file;
    m_alphaOption = alpha ? 1 : 0;
    m_whiteTransparent = whiteTransparent ? 1 : 0;
    CBmpImage image;
    // With no pixel buffer only the size fields are kept; a zero byte size later makes LoadPixels
    // and LoadFont skip the file.
    image.LoadBmp(Path(), alpha, whiteTransparent, nullptr);
    m_bitsPerPixel = image.m_bitsPerPixel;
    m_width = image.m_width;
    m_height = image.m_height;
    m_byteSize = image.m_byteSize;
    return true;
}

bool CTexture::Load(int slot, uint32_t glName, const std::string& folder, const std::string& file)
{
    return LoadWith(slot, glName, folder, file, false, false);
}

bool CTexture::LoadMipmapped(int slot, uint32_t glName, const std::string& folder,
                             const std::string& file)
{
    // The second flag is whiteTransparent, not a mipmap switch: mipmaps are chosen at Bind.
    return LoadWith(slot, glName, folder, file, false, true);
}

bool CTexture::LoadFont(int slot, uint32_t glName, const std::string& folder, const std::string& file)
{
    LoadWith(slot, glName, folder, file, true, false);
    BmpFontTrailer trailer;
    // Without a readable trailer m_widths stays null, and CTextureStore then treats the slot as no
    // font.
    if (m_byteSize != 0 && ReadBmpFontTrailer(Path(), trailer)) {
        m_fontReference = trailer.reference;
        m_widths = std::make_unique<std::array<int32_t, 256>>(trailer.widths);
    }
    return true;
}

void CTexture::LoadPixels()
{
    // A second call does nothing once pixels are held; a zero byte size never reads.
    if (m_pixelsLoaded || m_byteSize == 0)
        return;
    CBmpImage image;
    image.LoadBmp(Path(), m_alphaOption != 0, m_whiteTransparent != 0, &m_pixels);
    // The file may have changed since its header was read: pixels that do
    // not fit the record are not used.
    if (image.m_byteSize != m_byteSize || image.m_width != m_width || image.m_height != m_height ||
        image.m_bitsPerPixel != m_bitsPerPixel) {
        m_pixels.clear();
        return;
    }
    m_pixelsLoaded = true;
}

void CTexture::FreePixels()
{
    m_pixels.clear();
    // clear alone keeps the buffer's capacity; shrink_to_fit gives the memory back.
    m_pixels.shrink_to_fit();
    m_pixelsLoaded = false;
}

bool CTexture::Bind(bool mipmapped, float priority)
{
    if (m_glName == kNoName)
        return false;
    glBindTexture(GL_TEXTURE_2D, m_glName);
    // A mipmapped upload also serves a plain request, so only a plain upload asked for mipmaps
    // goes on.
    if (m_uploaded && (!mipmapped || m_mipmapped))
        return true;
    LoadPixels();
    // Reached while uploaded only when mipmaps are wanted over a plain upload; Unload replaces
    // that image before the rebuild.
    if (m_uploaded && !m_mipmapped && mipmapped)
        Unload();
    glPrioritizeTextures(1, &m_glName, &priority);

    // 24 bits give 3 components as GL_RGB, 32 give 4 as GL_RGBA.
    const GLint components = m_bitsPerPixel / 8;
    const GLenum format = m_bitsPerPixel == 32 ? GL_RGBA : GL_RGB;
    // An image that could not be read uploads as empty.
    const bool usable = m_pixelsLoaded && components > 0;
    // Unusable pixels upload a 0 by 0 image with 4 components.
    const GLsizei w = usable ? m_width : 0;
    const GLsizei h = usable ? m_height : 0;
    const void* pixels = usable ? m_pixels.data() : nullptr;
    // Rows are packed tightly: 3-byte pixels leave them unaligned.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    bool ok = true;
    if (mipmapped)
        ok = gluBuild2DMipmaps(GL_TEXTURE_2D, usable ? components : 4, w, h, format,
                               GL_UNSIGNED_BYTE, pixels) == 0;
    else
        glTexImage2D(GL_TEXTURE_2D, 0, usable ? components : 4, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPopClientAttrib();
    // A gluBuild2DMipmaps failure leaves the flags unset, so the next Bind tries again;
    // glTexImage2D is not checked.
    if (!ok)
        return false;
    m_mipmapped = mipmapped ? 1 : 0;
    m_uploaded = 1;
    return true;
}

void CTexture::Unload()
{
    if (!m_uploaded)
        return;
    // A 1x1 white mipmapped image keeps the name defined with little memory, and priority 0 marks
    // it first to evict.
    static const uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, m_glName);
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
    const float priority = 0.0f;
    glPrioritizeTextures(1, &m_glName, &priority);
    m_uploaded = 0;
}

void CTexture::Reset()
{
    Unload();
    FreePixels();
    m_widths.reset();
    m_folder.clear();
    m_file.clear();
    m_slot = -1;
    m_glName = kNoName;
    m_bitsPerPixel = m_width = m_height = m_byteSize = 0;
    m_mipmapped = m_uploaded = m_alphaOption = m_whiteTransparent = 0;
    m_fontReference = 0;
}
