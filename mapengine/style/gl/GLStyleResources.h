#pragma once
// What preparing a style sheet needs, served by the renderer: textures from
// its texture store, label fonts as bitmap fonts on its GL context.
#include "mapengine/render/GLBitmapFont.h"
#include "mapengine/render/TextureStore.h"
#include "mapengine/style/StyleResources.h"

class CGLContext;

// A style's label font; the label drawing reaches the bitmap font through it.
class CGLStyleFont : public CStyleFont {
public:
    CGLBitmapFont font;
};

class CGLStyleResources : public IStyleResources {
public:
    // Fonts are created on dc, which must be current while preparing.
    CGLStyleResources(CTextureStore& store, CGLContext* dc) : m_store(store), m_dc(dc) {}

    void CreateTextures() override { m_store.Create(); }
    void SetTextureFolder(const std::string& folder) override { m_store.SetFolder(folder); }
    int FindOrLoadFont(const std::string& file) override { return m_store.FindOrLoadFont(file); }
    int FindOrLoad(const std::string& file) override { return m_store.FindOrLoad(file); }
    std::unique_ptr<CStyleFont> CreateFont(const FontRequest& request) override;

private:
    CTextureStore& m_store;
    CGLContext* m_dc;
};
