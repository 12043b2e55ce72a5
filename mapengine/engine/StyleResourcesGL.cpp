/*
 * Answers a style sheet's preparation by passing texture and font files on to the texture store,
 * and makes label fonts as GL bitmap fonts on the stored device context.
 */
#include "mapengine/engine/StyleResourcesGL.h"

#include "mapengine/render/TextureStore.h"

void CStyleResourcesGL::CreateTextures()
{
    if (!m_store.IsCreated())
        m_store.Create();
}

void CStyleResourcesGL::SetTextureFolder(const std::string& folder)
{
    m_store.SetFolder(folder);
}

int CStyleResourcesGL::FindOrLoadFont(const std::string& file)
{
    return m_store.FindOrLoadFont(file);
}

int CStyleResourcesGL::FindOrLoad(const std::string& file)
{
    return m_store.FindOrLoad(file);
}

std::unique_ptr<CStyleFont> CStyleResourcesGL::CreateFont(const FontRequest& request)
{
    auto font = std::make_unique<CStyleFontGL>();
    // When the bitmap font cannot be created, the caller gets null rather than an unusable font.
    if (!font->font.Create(m_dc, request.height, 0, request.weight, request.italic,
                           request.underline, false, request.face))
        return nullptr;
    return font;
}
