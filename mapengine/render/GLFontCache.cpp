/*
 * Keeps one shared GLFontGlyphs for each face, height, weight and slant of a context; fonts hold
 * the same shared pointer, so Release must both free the GL names and zero them.
 */
#include "mapengine/render/GLFontCache.h"

#include <GL/gl.h>

GLFontGlyphs::~GLFontGlyphs()
{
    if (first)
        glDeleteLists(first, 256);
    atlas.Delete();
    outline.Delete();
}

std::shared_ptr<GLFontGlyphs> CGLFontCache::Find(const std::string& face, int height, int weight,
                                                 bool italic) const
{
    for (const Entry& e : m_entries)
        if (e.height == height && e.weight == weight && e.italic == italic && e.face == face)
            return e.glyphs;
    return nullptr;
}

void CGLFontCache::Add(const std::string& face, int height, int weight, bool italic,
                       std::shared_ptr<GLFontGlyphs> glyphs)
{
    m_entries.push_back({face, height, weight, italic, std::move(glyphs)});
}

void CGLFontCache::Release(bool contextCurrent)
{
    for (Entry& e : m_entries) {
        if (contextCurrent && e.glyphs->first)
            glDeleteLists(e.glyphs->first, 256);
        if (contextCurrent) {
            e.glyphs->atlas.Delete();
            e.glyphs->outline.Delete();
        }
        // The names are forgotten whether or not they were deleted, so the destructor of glyphs a
        // font still holds finds nothing to delete.
        e.glyphs->atlas.Forget();
        e.glyphs->outline.Forget();
        e.glyphs->first = 0;
    }
    m_entries.clear();
}
