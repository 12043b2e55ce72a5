#pragma once
// The locating pass over a contact base's records: sorted by post code,
// each record not overseas located through the base's cache (or, after
// "Abréger", at town precision without it), counted per precision level,
// and, when the pass ran to its end, sorted by company name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/geocache/BaseGeocodeCache.h"
#include "sources/geocache/LocatingUi.h"

struct ContactLocatingCounts {
    int levels[kPrecisionLevelCount] = {}; // records per precision level
    int cacheHits = 0;                     // records answered by the cache
    int located = 0;                       // records the pass went through
};

// Byte order (unsigned) of the post codes, of the company names.
int CompareBasePostCodes(const ContactBaseRecord& a, const ContactBaseRecord& b);
int CompareBaseNames(const ContactBaseRecord& a, const ContactBaseRecord& b);

// Sorts records in the byte order of one text field (kFieldPostCode,
// kFieldName: the order of the comparators above); equal ones keep their order.
void SortContactRecords(std::vector<ContactBaseRecord>& records, int field);

// Writes record index's text of field (kFieldPostCode or kFieldName) into
// key, at most the field's width less one byte, and gives its length.
using ContactKeyText = std::function<std::size_t(std::size_t index, int field, char* key)>;

// The two orders of a pass over count records, as indices: the one it visits
// them in (by post code, equal codes by index) and the one it leaves them in
// (by company name, equal names in visiting order).
struct ContactPassOrder {
    std::vector<uint32_t> byPostCode;
    std::vector<uint32_t> byName;
};
ContactPassOrder ContactPassOrderOf(std::size_t count, const ContactKeyText& text);

// The pass's window: shown by the pass itself, or already shown by the
// caller (for the reading of the file) and taken over by the pass. It goes
// when the pass ends.
using ContactPassWindow = std::optional<CLocatingPassLock>;

// Runs the pass; false when "Annuler" stopped it (the records are then left
// as they stand, for the caller to free). visitOrder, when given, says the
// records are already in the order the pass leaves them and lists them in
// the order it visits them (a .qvt read by ReadQvtFileInPassOrder): nothing
// is sorted or moved then. window (may be null): the caller's.
bool RunContactLocatingPass(std::vector<ContactBaseRecord>& records, CBaseGeocodeCache& cache,
                            IAddressLocator& locator, ILocatingUi& ui, ContactLocatingCounts& counts,
                            const std::vector<uint32_t>* visitOrder = nullptr, ContactPassWindow* window = nullptr);
