#include "shell/viewcore/hover/ContactBaseMarkers.h"

#include "sources/contactbase/ContactBase.h"

namespace {

// Levels 0 and 1 (not located, country) have no place on the map.
bool HasPlace(const ContactBaseRecord& r)
{
    return r.shown && r.level > 1;
}

} // namespace

bool CContactBaseMarkers::IsShown() const
{
    return m_base && m_base->displayEnabled && m_base->displayChecked;
}

int CContactBaseMarkers::GetMarkerCount() const
{
    return m_base ? m_base->GetCount() : 0;
}

bool CContactBaseMarkers::GetMarker(int index, Marker& out) const
{
    const ContactBaseRecord* r = m_base ? m_base->GetRecord(index) : nullptr;
    if (!r || !HasPlace(*r))
        return false;
    out.x = r->x;
    out.y = r->y;
    out.level = r->level;
    out.name = r->name;
    return true;
}

uint64_t CContactBaseMarkers::GetGeneration() const
{
    return m_base ? m_base->GetGeneration() : 0;
}

uint64_t CContactBaseMarkers::GetLookGeneration() const
{
    return m_base ? m_base->GetLookGeneration() : 0;
}

// Any level: a search may raise a company's level in place (a found town
// counts as a town) without a new stamp. An unlocated one stands at 0, 0.
bool CContactBaseMarkers::GetPlace(int index, float& x, float& y) const
{
    const ContactBaseRecord* r = m_base ? m_base->GetRecord(index) : nullptr;
    if (!r || (r->x == 0 && r->y == 0))
        return false;
    x = r->x;
    y = r->y;
    return true;
}

void CContactBaseMarkers::AddHovered(const HoverProbe& probe, HoverResult& result)
{
    if (!IsShown())
        return;
    for (int i = 0; i < m_base->GetCount(); ++i) {
        const ContactBaseRecord* r = m_base->GetRecord(i);
        if (!r || !HasPlace(*r) || !probe.IsNear(r->x, r->y))
            continue;
        result.lines.Add(NameAndPhoneLine(r->name, r->phone));
        if (!result.company)
            result.company = r;
        result.finds.company = true;
    }
}
