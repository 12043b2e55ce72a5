#include "mapengine/labels/LabelPlacer.h"

#include <cmath>
#include <cstring>

namespace {

int StreetDiffers(const void* key, const void* item)
{
    const auto* k = static_cast<const int32_t*>(key);
    const auto* s = static_cast<const CStreetNameLabel*>(item);
    return std::memcmp(k, s->key, sizeof s->key) != 0;
}

void Centre(const float box[4], float& x, float& y)
{
    x = (box[0] + box[2]) / 2;
    y = (box[1] + box[3]) / 2;
}

void Include(float merged[4], const float box[4])
{
    merged[0] = std::fmin(merged[0], box[0]);
    merged[1] = std::fmin(merged[1], box[1]);
    merged[2] = std::fmax(merged[2], box[2]);
    merged[3] = std::fmax(merged[3], box[3]);
}

} // namespace

CLabelPlacer::CLabelPlacer() { m_streets.Init(kStreetBuckets); }

CLabelPlacer::~CLabelPlacer() { Clear(); }

int CLabelPlacer::StreetHash(const void* key)
{
    return HashIntSum(static_cast<const int32_t*>(key), CStreetNameLabel::kKeySize);
}

void CLabelPlacer::Clear()
{
    PointerListNode* cur = nullptr;
    for (void* p = m_labels.GetFirst(cur); cur; p = m_labels.GetNext(cur))
        delete static_cast<CMapLabel*>(p);
    m_labels.RemoveAll();
    ClearStreets();
}

void CLabelPlacer::ClearStreets()
{
    HashCursor cur;
    for (void* p = m_streets.GetFirst(cur); p; p = m_streets.GetNext(cur))
        delete static_cast<CStreetNameLabel*>(p);
    m_streets.RemoveAll();
    m_streetCount = 0;
}

void CLabelPlacer::ReserveArea(const float box[4])
{
    m_reserved.push_back({box[0], box[1], box[2], box[3]});
}

bool CLabelPlacer::OverlapsReservedArea(const float box[4]) const
{
    for (const auto& area : m_reserved)
        if (LabelBoxesOverlap(box, area.data()))
            return true;
    return false;
}

bool CLabelPlacer::AddPlaceLabel(const CPlaceLabel& label, bool unique)
{
    if (OverlapsReservedArea(label.box))
        return false;
    PointerListNode* cur = nullptr;
    for (void* p = m_labels.GetFirst(cur); cur; p = m_labels.GetNext(cur)) {
        const auto* kept = static_cast<const CMapLabel*>(p);
        if (unique && kept->kind == CMapLabel::kPlace) {
            // The address alone could name a new object whose cell reuses the
            // memory of an unloaded one: the text must match too.
            const auto* place = static_cast<const CPlaceLabel*>(kept);
            if (place->objectText == label.objectText &&
                (label.objectText ? place->text == label.objectText : place->text.empty()))
                return false;
        }
        if (label.group != 0 && kept->group == label.group && LabelBoxesOverlap(label.box, kept->box))
            return false;
    }
    auto* copy = new CPlaceLabel;
    copy->group = label.group;
    copy->kind = label.kind;
    std::memcpy(copy->box, label.box, sizeof copy->box);
    copy->style = label.style;
    copy->objectText = label.objectText;
    copy->text = label.objectText ? label.objectText : label.text;
    m_labels.AddTail(copy);
    return true;
}

bool CLabelPlacer::AddRoadNumberLabel(const CRoadNumberLabel& label) { return AddMergedLabel(label, false); }

bool CLabelPlacer::AddExitLabel(const CExitLabel& label) { return AddMergedLabel(label, true); }

bool CLabelPlacer::AddMergedLabel(const CRoadNumberLabel& label, bool exitRule)
{
    // Another candidate of the road, away from the overlays, may be kept.
    if (OverlapsReservedArea(label.box))
        return false;
    CRoadNumberLabel* chosen = nullptr;
    bool overlap = false;
    PointerListNode* cur = nullptr;
    for (void* p = m_labels.GetFirst(cur); cur; p = m_labels.GetNext(cur)) {
        auto* kept = static_cast<CMapLabel*>(p);
        bool match = false;
        if (kept->kind == label.kind) {
            auto* same = static_cast<CRoadNumberLabel*>(kept);
            match = same->SameName(label);
            // Exits of one name far apart are different exits.
            if (match && exitRule)
                match = std::fabs((same->merged[0] + same->merged[2]) - (label.box[0] + label.box[2])) <= 45 &&
                        std::fabs((same->merged[1] + same->merged[3]) - (label.box[1] + label.box[3])) <= 45;
            if (match) {
                Include(same->merged, label.box);
                chosen = same;
            }
        }
        if (!match && label.group != 0 && kept->group == label.group && LabelBoxesOverlap(label.box, kept->box)) {
            overlap = true;
            if (chosen)
                break;
        }
    }
    if (chosen) {
        if (overlap)
            return true;
        float cx, cy, kx, ky, nx, ny;
        Centre(chosen->merged, cx, cy);
        Centre(chosen->box, kx, ky);
        Centre(label.box, nx, ny);
        const float keptDistance = (kx - cx) * (kx - cx) + (ky - cy) * (ky - cy);
        const float newDistance = (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy);
        if (keptDistance > newDistance) {
            std::memcpy(chosen->box, label.box, sizeof chosen->box);
            chosen->visible = 1;
        }
        return true;
    }
    CRoadNumberLabel* copy = exitRule ? new CExitLabel : new CRoadNumberLabel;
    copy->group = label.group;
    copy->kind = label.kind;
    std::memcpy(copy->box, label.box, sizeof copy->box);
    std::memcpy(copy->merged, label.box, sizeof copy->merged);
    copy->style = label.style;
    copy->nameRef = label.nameRef;
    copy->SetText(label.text);
    copy->visible = overlap ? 0 : 1;
    m_labels.AddTail(copy);
    return true;
}

CStreetNameLabel* CLabelPlacer::FindStreet(const int32_t key[CStreetNameLabel::kKeySize]) const
{
    return static_cast<CStreetNameLabel*>(m_streets.Find(key, StreetDiffers, StreetHash));
}

bool CLabelPlacer::AddStreetPiece(const CStreetNameLabel& label, const RoadSegment& segment)
{
    int bucket = -1;
    auto* group = static_cast<CStreetNameLabel*>(m_streets.FindWithBucket(label.key, bucket, StreetDiffers, StreetHash));
    if (!group) {
        group = new CStreetNameLabel;
        group->group = label.group;
        group->kind = label.kind;
        std::memcpy(group->box, label.box, sizeof group->box);
        group->style = label.style;
        std::memcpy(group->key, label.key, sizeof group->key);
        group->length = label.length;
        std::memcpy(group->text, label.text, sizeof group->text);
        group->text[CMapLabel::kTextSize - 1] = '\0';
        // The table's functions take the key alone, so the group goes into
        // the bucket its key was looked up in.
        m_streets.InsertAtBucket(group, bucket);
        ++m_streetCount;
    }
    group->AddSection(segment);
    return true;
}
