#pragma once
// The locating pass over a contact base's records: sorted by post code,
// each record not overseas located through the base's cache (or, after
// "Abréger", at town precision without it), counted per precision level,
// and, when the pass ran to its end, sorted by company name.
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

// Runs the pass; false when "Annuler" stopped it (the records are then left
// as they stand, for the caller to free).
bool RunContactLocatingPass(std::vector<ContactBaseRecord>& records, CBaseGeocodeCache& cache,
                            IAddressLocator& locator, ILocatingUi& ui, ContactLocatingCounts& counts);
