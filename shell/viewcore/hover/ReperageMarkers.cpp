/*
 * Presents a Repérage result set to the engine as a search-result marker source and to the hover
 * pass. SortFound runs on the search's thread: it sorts a not-yet-published set into m_sorted and
 * stores that set's generation in the atomic m_sortedFor. When SetResult later receives a set with
 * that same generation, the grids are swapped, so the sorted grid becomes the shown one without
 * being sorted again. The marker methods read the current set directly, and AddHovered walks every
 * entry near the cursor.
 */
#include "shell/viewcore/hover/ReperageMarkers.h"

#include <algorithm>
#include <string>

#include "panels/reperage/ReperageResultSet.h"
#include "sources/salesfolder/SalesRecords.h"

namespace {

int SeriesOf(int source)
{
    // Each source picks the first bitmap of its marker series; an unknown source falls back to
    // kOtherSeries.
    switch (source) {
    case kReperageContacts:
        return CReperageMarkers::kContactSeries;
    case kReperageCompanies:
        return CReperageMarkers::kCompanySeries;
    case kReperageClients:
        return CReperageMarkers::kClientSeries;
    default:
        return CReperageMarkers::kOtherSeries;
    }
}

bool HasPosition(const ReperageResult& r)
{
    // A result at (0, 0) counts as not located and is never hovered.
    return r.x != 0 || r.y != 0;
}

// The bubble's line of one entry, by the kind of the set.
std::string EntryLine(const ReperageResult& r, int source, const ClientSalesForm& form)
{
    if (source == kReperageClients)
        return form.Line(r.GetName(), r.client ? r.client->salesTotal : 0.0);
    // A contact's company; a company's own name.
    const char* company = source == kReperageContacts ? r.GetContactCompany() : r.GetName();
    return NameAndPhoneLine(company, r.GetPhone());
}

} // namespace

void CReperageMarkers::SetResult(const ReperageResultSet* set)
{
    m_set = set;
    // A null set, or a set the grid was not sorted for, takes the else branch.
    if (set && set->Generation() == m_sortedFor.load()) {
        // Clearing the stamp first means the sorted grid can be taken only once.
        m_sortedFor = 0;
        m_lookSalt = 0;
        std::swap(m_grid, m_sorted);
        m_grid->MovedTo(*this);
    } else {
        // A set shown again may have had its boxes written in place.
        ++m_lookSalt;
    }
}

void CReperageMarkers::SortFound(const ReperageResultSet& found)
{
    // The found set seen as it will be shown, whatever the base's switch.
    m_sortedFor = 0;
    // The temporary view has the base marked as shown, so a company set is sorted even while the
    // view hides the contact base.
    CReperageMarkers view;
    view.m_set = &found;
    view.m_baseShown = true;
    // While the update runs, the stamp stays 0, so a SetResult arriving meanwhile cannot take a
    // half-sorted grid.
    m_sorted->Update(view, view.GetMarkerCount());
    m_sortedFor = found.Generation();
}

bool CReperageMarkers::IsShown() const
{
    // The radius test is negated, so a NaN radius also hides the set.
    if (!m_set || !m_set->searched || !(m_set->radius > 0))
        return false;
    if (m_set->source == kReperageCompanies && !m_baseShown)
        return false;
    // A set centred on a client is shown only once that client's precision level is 2 or more.
    if (m_set->centreClient)
        return m_set->centreLevel >= 2;
    return m_set->centreX != 0 || m_set->centreY != 0;
}

int CReperageMarkers::GetMarkerCount() const
{
    return IsShown() ? m_set->GetCount() : 0;
}

bool CReperageMarkers::GetMarker(int index, Marker& out) const
{
    const ReperageResult* r = m_set ? m_set->GetAt(index) : nullptr;
    if (!r || !r->checked)
        return false;
    out.x = r->x;
    out.y = r->y;
    // For example, level 9 is drawn as 7 and level -1 as 0.
    out.level = std::clamp(r->level, 0, 7);
    out.name = r->GetName();
    return true;
}

bool CReperageMarkers::GetPlace(int index, float& x, float& y) const
{
    const ReperageResult* r = m_set ? m_set->GetAt(index) : nullptr;
    if (!r)
        return false;
    x = r->x;
    y = r->y;
    return true;
}

uint64_t CReperageMarkers::GetGeneration() const
{
    return m_set ? m_set->Generation() : 0;
}

uint64_t CReperageMarkers::GetLookGeneration() const
{
    // Adding the salt changes the stamp even when the set's own stamp has not changed: look stamp
    // 5 with salt 2 reads as 7.
    return m_set ? m_set->LookGeneration() + m_lookSalt : 0;
}

bool CReperageMarkers::GetDisc(Disc& out) const
{
    if (!IsShown())
        return false;
    out.x = m_set->centreX;
    out.y = m_set->centreY;
    out.radius = m_set->radius;
    out.firstBitmap = SeriesOf(m_set->source);
    out.centreBitmap = m_set->centreClient ? kCentreClientBitmap : kCentreBitmap;
    return true;
}

void CReperageMarkers::AddHovered(const HoverProbe& probe, HoverResult& result)
{
    if (!m_set || !m_set->searched)
        return;
    // Every entry is tried, checked or not, unlike GetMarker; each near entry adds a line, but
    // only the first of each kind is kept as a hit.
    for (int i = 0; i < m_set->GetCount(); ++i) {
        const ReperageResult& r = *m_set->GetAt(i);
        if (!HasPosition(r) || !probe.IsNear(r.x, r.y))
            continue;
        result.lines.Add(EntryLine(r, m_set->source, m_form));
        switch (m_set->source) {
        case kReperageClients:
            if (!result.reperageClient)
                result.reperageClient = r.client;
            result.finds.reperageClient = true;
            break;
        case kReperageContacts:
            if (!result.contact) {
                result.contact = r.contact;
                // The at-home flag comes from the same entry as the kept contact.
                result.contactAtHome = r.homeAddress != 0;
            }
            result.finds.contact = true;
            break;
        // Any source other than clients and contacts is treated as companies.
        default:
            if (!result.company)
                result.company = r.company;
            result.finds.company = true;
            break;
        }
    }
}
