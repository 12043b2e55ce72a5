#pragma once
// What preparing a style sheet needs of the renderer: the texture store and
// the label fonts. The style sheets stay free of OpenGL; the renderer gives
// an implementation over its texture store and bitmap fonts.
#include <memory>
#include <string>

#include "mapengine/style/StyleValues.h"

// A label font created for a style; the renderer's implementation draws it.
class CStyleFont {
public:
    virtual ~CStyleFont() = default;
};

class IStyleResources {
public:
    virtual ~IStyleResources() = default;
    // Creates the store's texture names; nothing when they exist already.
    virtual void CreateTextures() = 0;
    // Folder of the texture files, ending with a separator.
    virtual void SetTextureFolder(const std::string& folder) = 0;
    // Loads (or finds) a font texture and makes it the current font; slot or -1.
    virtual int FindOrLoadFont(const std::string& file) = 0;
    // Loads (or finds) a texture of the folder; slot or -1.
    virtual int FindOrLoad(const std::string& file) = 0;
    // A bitmap font for labels; null when it cannot be made.
    virtual std::unique_ptr<CStyleFont> CreateFont(const FontRequest& request) = 0;
};
