#pragma once
// What a style sheet's preparation needs of the renderer, over the engine's
// texture store and bitmap fonts.
#include "mapengine/render/GLBitmapFont.h"
#include "mapengine/style/StyleResources.h"

class CGLContext;
class CTextureStore;

// A style's label font: a bitmap font of display lists.
class CStyleFontGL : public CStyleFont {
public:
    CGLBitmapFont font;
};

class CStyleResourcesGL : public IStyleResources {
public:
    CStyleResourcesGL(CTextureStore& store, CGLContext* dc) : m_store(store), m_dc(dc) {}

    void CreateTextures() override;
    void SetTextureFolder(const std::string& folder) override;
    int FindOrLoadFont(const std::string& file) override;
    int FindOrLoad(const std::string& file) override;
    std::unique_ptr<CStyleFont> CreateFont(const FontRequest& request) override;

private:
    CTextureStore& m_store;
    CGLContext* m_dc;
};
