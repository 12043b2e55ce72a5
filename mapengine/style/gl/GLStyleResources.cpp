/*
 * Builds a style's label font as a bitmap font on the device context given to the resources, from
 * the request's face, height, weight and flags.
 */
#include "mapengine/style/gl/GLStyleResources.h"

std::unique_ptr<CStyleFont> CGLStyleResources::CreateFont(const FontRequest& request)
{
    auto style = std::make_unique<CGLStyleFont>();
    // Width, escapement, orientation and strike-out are 0.
    style->font.Create(m_dc, request.height, 0, request.weight, request.italic, request.underline, false,
                       request.face);
    return style;
}
