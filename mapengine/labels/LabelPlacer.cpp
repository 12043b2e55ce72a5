/*
 * Chooses which map labels are drawn and where, against the window, reserved areas, markers and
 * labels already kept. Place, road-number and exit labels are first collected as offers.
 * PlaceCandidates then keeps place labels before road labels, each group in priority order,
 * allocating each kept label and appending it to m_labels, which owns it until Clear. Colliding
 * labels (nonzero group) are filed in m_taken and markers in m_markers, and later free tests
 * consult both grids, so the placing order settles conflicts. Street names are tested and filed at
 * once by PlaceStreetName, while street sections are gathered by key in the m_streets hash table.
 */
#include "mapengine/labels/LabelPlacer.h"

#include "mapengine/labels/LabelLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// Cells of the kept boxes' grid: a few characters of a street name wide.
constexpr float kGridCell = 32;
constexpr float kGap = CLabelPlacer::kLabelGap;

// Hash table comparator: returns 0 when the key equals the label's whole key array, nonzero
// otherwise.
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

LabelBox Shifted(const LabelBox& b, float dx, float dy) { return {b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy}; }

bool Contains(const LabelBox& area, float x, float y) { return x >= area[0] && x <= area[2] && y >= area[1] && y <= area[3]; }

// Where a place label may go, as shifts of its box, in the order tried:
// where its style put it, then, when it may move, one line lower; a marked
// place's name on its marker's right, then its left, level with it, then
// above it and below it; an
// area's name on rings of places around its own, a line up or down or half
// its width aside a step, nearest first, while its middle stays inside the
// area.
struct PlaceShifts {
    static constexpr int kRings = 3;
    // The 32 slots hold every shift generated below. An area label gets at most 1 + 4 marker
    // shifts + 22 ring shifts (4, 8 and 10 for rings 1 to 3), and a label without an area gets at
    // most 6.
    std::array<std::array<float, 2>, 32> at;
    int count = 0;

    explicit PlaceShifts(const CPlaceLabel& l)
    {
        Add(l, 0, 0, false);
        const float d = l.moveDown;
        // A moveDown that is zero, negative or NaN leaves only the style's own place.
        if (!(d > 0))
            return;
        const LabelBox c = l.Cover();
        // Area labels skip this shift; their vertical moves come from the rings below.
        if (!l.hasArea)
            Add(l, 0, -d, false);
        if (l.hasMarker) {
            const float dy = (l.marker[1] + l.marker[3]) / 2 - (c[1] + c[3]) / 2;
            // Each side shift puts the cover's near edge kGap beyond the marker and lines its
            // vertical centre up with the marker's. For an area label, the moved centre must also
            // stay inside the area.
            Add(l, l.marker[2] + kGap - c[0], dy, l.hasArea);
            Add(l, l.marker[0] - kGap - c[2], dy, l.hasArea);
            // Then wholly above it and wholly below it: between two towns
            // named on its level a préfecture was dropped for want of room.
            Add(l, 0, l.marker[3] + kGap - c[1], l.hasArea);
            Add(l, 0, l.marker[1] - kGap - c[3], l.hasArea);
        }
        if (!l.hasArea)
            return;
        const float aside = std::max((c[2] - c[0]) / 2, d);
        // Each ring holds the steps whose horizontal and vertical counts add up to ring, with the
        // horizontal count capped at 2. Example: a cover 80 wide and d = 12 give aside = 40, and
        // ring 1 yields (0, -12), (0, 12), (-40, 0), (40, 0).
        for (int ring = 1; ring <= kRings; ++ring)
            for (int across = 0; across <= ring && across <= 2; ++across)
                for (int sx : {-1, 1})
                    for (int sy : {-1, 1}) {
                        const int up = ring - across;
                        if ((across == 0 && sx > 0) || (up == 0 && sy > 0))
                            continue; // the same place twice
                        Add(l, float(sx * across) * aside, float(sy * up) * d, true);
                    }
    }
    void Add(const CPlaceLabel& l, float dx, float dy, bool withinArea)
    {
        const LabelBox c = l.Cover();
        // A shift is dropped once all 32 slots are full, or when it is an area shift whose moved
        // cover centre falls outside the area (the area's bounds count as inside).
        if (count == static_cast<int>(at.size()) ||
            (withinArea && !Contains(l.area, (c[0] + c[2]) / 2 + dx, (c[1] + c[3]) / 2 + dy)))
            return;
        at[static_cast<size_t>(count++)] = {dx, dy};
    }
    const std::array<float, 2>* begin() const { return at.data(); }
    const std::array<float, 2>* end() const { return at.data() + count; }
};

// The gap between two boxes, 0 when they meet.
float Gap(const LabelBox& a, const LabelBox& b)
{
    // Each axis is clamped at 0, and the result is the Euclidean distance: boxes 3 apart across
    // and 4 apart down give 5.
    const float dx = std::fmax(0.f, std::fmax(a[0] - b[2], b[0] - a[2]));
    const float dy = std::fmax(0.f, std::fmax(a[1] - b[3], b[1] - a[3]));
    return std::hypot(dx, dy);
}

uint64_t NameKey(const RoadNameRef& n)
{
    // nameId fills the top 32 bits, typeIndex is shifted to bit 16, and flags take the low bits.
    // Candidates with equal keys are grouped as one road name.
    return uint64_t(uint32_t(n.nameId)) << 32 | uint64_t(n.typeIndex) << 16 | n.flags;
}

// The object of a unique label: its text's address and the text.
std::string ObjectKey(const CPlaceLabel& label)
{
    // The pointer's own bytes come first, so two offers count as the same object only when they
    // share the objectText address and, when it is non-null, the text.
    std::string key(reinterpret_cast<const char*>(&label.objectText), sizeof label.objectText);
    return key + (label.objectText ? label.text : std::string());
}

} // namespace

CLabelPlacer::CLabelPlacer()
{
    // The street table gets kStreetBuckets buckets. ResetTaken builds the grids, which cover the
    // 2048-square fallback until SetWindow.
    m_streets.Init(kStreetBuckets);
    ResetTaken();
}

void CLabelPlacer::ResetTaken()
{
    // Without a window, a grid over the usual windows: boxes beyond it go
    // to its border cells.
    if (m_hasWindow)
        m_taken.Reset(0, 0, m_width, m_height, kGridCell);
    else
        m_taken.Reset(0, 0, 2048, 2048, 2 * kGridCell);
    if (m_hasWindow)
        m_markers.Reset(0, 0, m_width, m_height, kGridCell);
    else
        m_markers.Reset(0, 0, 2048, 2048, 2 * kGridCell);
    // These records are reset together with the grids, so they describe only labels kept since
    // this reset. m_reserved is not emptied here.
    m_keptNames.clear();
    m_labelledObjects.clear();
    m_streetNames.clear();
}

CLabelPlacer::~CLabelPlacer() { Clear(); }

int CLabelPlacer::StreetHash(const void* key)
{
    return HashIntSum(static_cast<const int32_t*>(key), CStreetNameLabel::kKeySize);
}

void CLabelPlacer::Clear()
{
    PointerListNode* cur = nullptr;
    // Each listed label is deleted through a CMapLabel pointer; then the list, the pending offers
    // and the grids are emptied.
    for (void* p = m_labels.GetFirst(cur); cur; p = m_labels.GetNext(cur))
        delete static_cast<CMapLabel*>(p);
    m_labels.RemoveAll();
    m_placeOffers.clear();
    m_placeUnique.clear();
    m_roadOffers.clear();
    m_roadsByName[0].clear();
    m_roadsByName[1].clear();
    ResetTaken();
    // Street groups live in the hash table rather than the list, so they are deleted separately.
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

void CLabelPlacer::SetWindow(int width, int height)
{
    m_hasWindow = true;
    m_width = static_cast<float>(width);
    m_height = static_cast<float>(height);
    // Rebuilds both grids over the new window and drops what was filed in them, but leaves
    // m_labels as it is.
    ResetTaken();
}

void CLabelPlacer::ReserveArea(const float box[4])
{
    // Reserved areas survive Clear and ResetTaken, and they block every later cover that overlaps
    // them.
    m_reserved.push_back({box[0], box[1], box[2], box[3]});
}

bool CLabelPlacer::OverlapsReservedArea(const float box[4]) const
{
    for (const auto& area : m_reserved)
        if (LabelBoxesOverlap(box, area.data()))
            return true;
    return false;
}

bool CLabelPlacer::Inside(const LabelBox& c) const
{
    // With no window set, every cover counts as inside.
    return !m_hasWindow || (c[0] >= 0 && c[1] >= 0 && c[2] <= m_width && c[3] <= m_height);
}

bool CLabelPlacer::Placeable(const LabelBox& cover) const
{
    return Inside(cover) && !OverlapsReservedArea(cover.data());
}

bool CLabelPlacer::IsFree(const LabelBox& cover, bool collides, float beside) const
{
    // Reserved areas and markers always block. Kept colliding labels block only a colliding
    // candidate, within kGap, or within the beside room when the two sit side by side.
    return Placeable(cover) && !m_markers.Meets(cover, kGap) && !(collides && m_taken.Meets(cover, kGap, beside));
}

bool CLabelPlacer::MarkerFree(const LabelBox& marker) const
{
    // A marker needs kGap of clearance from kept labels and kMarkerGap from other markers.
    return !m_taken.Meets(marker, kGap) && !m_markers.Meets(marker, kMarkerGap);
}

bool CLabelPlacer::NamedNear(const std::string& text, const LabelBox& cover) const
{
    const auto named = m_keptNames.find(text);
    if (named == m_keptNames.end())
        return false;
    // Near means within the cover's longer side: a 120 by 20 cover finds a kept box with the same
    // text up to 120 pixels away.
    const float reach = std::fmax(cover[2] - cover[0], cover[3] - cover[1]);
    return std::any_of(named->second.begin(), named->second.end(),
                       [&](const LabelBox& kept) { return Gap(kept, cover) <= reach; });
}

bool CLabelPlacer::NamedWithin(const std::string& text, const LabelBox& area) const
{
    const auto named = m_keptNames.find(text);
    if (named == m_keptNames.end())
        return false;
    // True when a kept cover with this text overlaps the area, so an area already named inside is
    // skipped.
    return std::any_of(named->second.begin(), named->second.end(),
                       [&](const LabelBox& cover) { return LabelBoxesOverlap(cover.data(), area.data()); });
}

void CLabelPlacer::AddMarker(const LabelBox& box) { m_markers.Add(box); }

bool CLabelPlacer::MeetsKept(const LabelBox& box) const
{
    // Uses kMarkerGap against both grids, unlike IsFree and MarkerFree.
    return m_taken.Meets(box, kMarkerGap) || m_markers.Meets(box, kMarkerGap);
}

bool CLabelPlacer::AddPlaceLabel(const CPlaceLabel& label, bool unique)
{
    const LabelBox cover = label.Cover();
    const PlaceShifts shifts(label);
    // Only the window and the reserved areas are tested here, because other labels are placed
    // later. An offer with no shift clear of them is dropped at once.
    if (std::none_of(shifts.begin(), shifts.end(),
                     [&](const std::array<float, 2>& s) { return Placeable(Shifted(cover, s[0], s[1])); }))
        return false;
    CPlaceLabel& offer = m_placeOffers.emplace_back(label);
    // The cell holding the text may be unloaded before the placing.
    offer.text = label.objectText ? label.objectText : label.text;
    // m_placeUnique runs parallel to m_placeOffers: one flag per offer, at the same index.
    m_placeUnique.push_back(unique ? 1 : 0);
    return true;
}

bool CLabelPlacer::AddRoadNumberLabel(const CRoadNumberLabel& label) { return AddRoadCandidate(label, false); }

bool CLabelPlacer::AddExitLabel(const CExitLabel& label) { return AddRoadCandidate(label, true); }

bool CLabelPlacer::AddRoadCandidate(const CRoadNumberLabel& label, bool exitRule)
{
    // Road numbers and exits are grouped in separate maps. operator[] creates an empty index list
    // for a name not seen before.
    std::vector<size_t>& named = m_roadsByName[exitRule ? 1 : 0][NameKey(label.nameRef)];
    // Exits of one name far apart are different exits; every exit it is
    // close to grows, the last takes the candidate.
    RoadOffers* road = nullptr;
    // Road numbers have at most one group per name, because a new group is created only when none
    // matched.
    for (size_t i : named) {
        RoadOffers& r = m_roadOffers[i];
        // Adding both edges gives twice the centre, so an exit joins a group only when the two
        // centres lie within 22.5 pixels on each axis.
        if (exitRule && !(std::fabs((r.merged[0] + r.merged[2]) - (label.box[0] + label.box[2])) <= 45 &&
                          std::fabs((r.merged[1] + r.merged[3]) - (label.box[1] + label.box[3])) <= 45))
            continue;
        Include(r.merged, label.box);
        road = &r;
    }
    // The group's first candidate supplies its kind, style, priority, name, overflow limit and
    // text.
    if (!road) {
        named.push_back(m_roadOffers.size());
        road = &m_roadOffers.emplace_back();
        road->label.kind = label.kind;
        road->label.group = label.group;
        road->label.style = label.style;
        road->label.priority = label.priority;
        road->label.nameRef = label.nameRef;
        road->label.overflowMax = label.overflowMax;
        road->label.SetText(label.text);
        std::memcpy(road->merged, label.box, sizeof road->merged);
        road->order = m_roadOffers.size() - 1;
    }
    // The merge happens before this test, so a candidate off the window or on a reserved area
    // still lengthens the merged road used by the plate test, but adds no place.
    const LabelBox cover = label.Cover();
    if (!Placeable(cover))
        return false;
    RoadOffers::Place& place = road->places.emplace_back();
    std::memcpy(place.box, label.box, sizeof place.box);
    place.cover = cover;
    return true;
}

void CLabelPlacer::PlaceCandidates()
{
    PlacePlaceLabels();
    PlaceRoadLabels();
}

void CLabelPlacer::PlacePlaceLabels()
{
    std::vector<size_t> order(m_placeOffers.size());
    std::iota(order.begin(), order.end(), 0);
    // The marked places first (a town's own name wins over its area's),
    // each kind in the order of its styles.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const CPlaceLabel &la = m_placeOffers[a], &lb = m_placeOffers[b];
        // Marked offers come first, then lower priority values; the stable sort keeps the adding
        // order among ties.
        return la.hasMarker != lb.hasMarker ? la.hasMarker : la.priority < lb.priority;
    });
    for (size_t i : order) {
        CPlaceLabel& offer = m_placeOffers[i];
        std::string object;
        // A unique offer whose object was already labelled since the last reset is skipped.
        if (m_placeUnique[i]) {
            object = ObjectKey(offer);
            if (m_labelledObjects.count(object))
                continue;
        }
        if ((offer.hasArea && NamedWithin(offer.text, offer.area)) || (offer.hasMarker && !MarkerFree(offer.marker)))
            continue;
        // Group 0 labels are neither tested against m_taken nor added to it. They still have to
        // avoid markers and reserved areas and stay inside the window.
        const bool collides = offer.group != 0;
        const LabelBox where = offer.Cover();
        // A name without a place's marker (a bay, a lake) is written once
        // where two objects carry it side by side.
        if (collides && !offer.hasMarker && NamedNear(offer.text, where))
            continue;
        LabelBox cover = where;
        bool free = false;
        // Shifts are tried in PlaceShifts order and the first free cover wins; the label's own box
        // moves by the same shift.
        for (const auto& shift : PlaceShifts(offer)) {
            cover = Shifted(where, shift[0], shift[1]);
            if ((free = IsFree(cover, collides, offer.beside))) {
                offer.SetBox(offer.box[0] + shift[0], offer.box[1] + shift[1], offer.box[2] + shift[0],
                             offer.box[3] + shift[1]);
                break;
            }
        }
        if (!free)
            continue;
        // The offer is moved into the kept label, and the emptied offer is discarded when the
        // offers are cleared below.
        auto* kept = new CPlaceLabel(std::move(offer));
        kept->SetCover(cover);
        m_labels.AddTail(kept);
        if (collides)
            m_taken.Add(cover, kept->beside);
        if (kept->hasMarker)
            m_markers.Add(kept->marker);
        // Texts of marked or colliding labels are recorded so that NamedNear and NamedWithin can
        // suppress repeats.
        if (kept->hasMarker || collides)
            m_keptNames[kept->text].push_back(cover);
        if (m_placeUnique[i])
            m_labelledObjects.insert(std::move(object));
    }
    // Offers are consumed here, so a second call places nothing until new offers are added.
    m_placeOffers.clear();
    m_placeUnique.clear();
}

void CLabelPlacer::PlaceRoadLabels()
{
    std::vector<size_t> order(m_roadOffers.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_roadOffers[a].label.priority < m_roadOffers[b].label.priority; });
    for (size_t i : order) {
        RoadOffers& road = m_roadOffers[i];
        // A group whose candidates all failed the window or reserved-area test gets no label.
        if (road.places.empty())
            continue;
        // The road must be long enough on screen for its plate.
        const float* first = road.places.front().box;
        const float plateWidth = (first[2] - first[0]) * kPlateScale;
        // With overflowMax set, the merged extent (width plus height) must span at least
        // overflowMax plates. A first box 30 wide gives a 36-pixel plate; a 200 by 52 merged box
        // then spans 7 plates, which passes 5 and fails 8.
        if (road.label.overflowMax > 0 &&
            !(plateWidth > 0 && (road.merged[2] - road.merged[0] + road.merged[3] - road.merged[1]) / plateWidth >=
                                    road.label.overflowMax))
            continue;
        // The free place nearest the middle of the road on screen.
        float cx, cy;
        Centre(road.merged, cx, cy);
        auto distance = [&](const RoadOffers::Place& p) {
            float x, y;
            Centre(p.box, x, y);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy);
        };
        // Places are ordered by squared distance from the merged box's centre, with the stable
        // sort keeping ties in order.
        std::stable_sort(road.places.begin(), road.places.end(),
                         [&](const RoadOffers::Place& a, const RoadOffers::Place& b) { return distance(a) < distance(b); });
        const bool collides = road.label.group != 0;
        for (const RoadOffers::Place& place : road.places) {
            if (!IsFree(place.cover, collides, 0))
                continue;
            // Only the first free place is kept, so each group gets at most one label, built as an
            // exit when its kind is kExit.
            CRoadNumberLabel* kept = road.label.kind == CMapLabel::kExit ? new CExitLabel : new CRoadNumberLabel;
            kept->group = road.label.group;
            std::memcpy(kept->box, place.box, sizeof kept->box);
            std::memcpy(kept->merged, road.merged, sizeof kept->merged);
            kept->SetCover(place.cover);
            kept->priority = road.label.priority;
            kept->style = road.label.style;
            kept->nameRef = road.label.nameRef;
            kept->overflowMax = road.label.overflowMax;
            kept->SetText(road.label.text);
            m_labels.AddTail(kept);
            if (collides)
                m_taken.Add(place.cover);
            break;
        }
    }
    m_roadOffers.clear();
    m_roadsByName[0].clear();
    m_roadsByName[1].clear();
}

bool CLabelPlacer::PlaceStreetName(const char* text, const std::vector<LabelBox>& boxes)
{
    // Nothing is placed for a null text or an empty box list.
    if (!text || boxes.empty())
        return false;
    LabelBox whole = boxes.front();
    for (const LabelBox& b : boxes) {
        // Every character box must be free as a colliding label with no beside room; a single
        // blocked box rejects the whole name.
        if (!IsFree(b, true, 0))
            return false;
        Include(whole.data(), b.data());
    }
    // The list for this text is created here even when the distance test below then rejects the
    // name.
    std::vector<LabelBox>& same = m_streetNames[text];
    for (const LabelBox& other : same)
        if (Gap(whole, other) < kSameStreetDistance)
            return false;
    same.push_back(whole);
    // Each character box is filed on its own, so the grid holds the pieces, not their union.
    for (const LabelBox& b : boxes)
        m_taken.Add(b);
    return true;
}

// Looks up a street group by its whole key array, hashed by StreetHash and compared by
// StreetDiffers.
CStreetNameLabel* CLabelPlacer::FindStreet(const int32_t key[CStreetNameLabel::kKeySize]) const
{
    return static_cast<CStreetNameLabel*>(m_streets.Find(key, StreetDiffers, StreetHash));
}

bool CLabelPlacer::AddStreetPiece(const CStreetNameLabel& label, const RoadSegment& segment)
{
    int bucket = -1;
    // The lookup reports the key's bucket even on a miss, and InsertAtBucket below reuses it.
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
        // The whole text array is copied, then its last byte is forced to a terminator.
        group->text[CMapLabel::kTextSize - 1] = '\0';
        // The table's functions take the key alone, so the group goes into
        // the bucket its key was looked up in.
        m_streets.InsertAtBucket(group, bucket);
        ++m_streetCount;
    }
    // Each piece is added to its group, whether new or found, and the call always returns true.
    group->AddSection(segment);
    return true;
}
