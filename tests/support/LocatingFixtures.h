#pragma once
// Around the real geocoder in locating tests: a locator that counts and
// records the addresses it is asked, and a locating seam that records what
// the pass shows and answers "Annuler" or "Abréger" at a chosen entry.
// Link tv_locating, tv_geocoder.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "sources/geocache/AddressLocator.h"
#include "sources/geocache/GeocodeCache.h"
#include "sources/geocache/LocatingUi.h"
#include "sources/geocoder/AddressDatabase.h"
#include "sources/locating/GeocoderLocator.h"
#include "tests/support/RecordingSink.h"

namespace tvtest {

// Two caches hold the same records (field by field, coordinates bit for
// bit) in the same order, with the same counts.
inline void ExpectSameCacheContent(const CGeocodeCache& a, const CGeocodeCache& b)
{
    ASSERT_EQ(a.GetCount(), b.GetCount());
    EXPECT_EQ(a.GetSortedCount(), b.GetSortedCount());
    EXPECT_EQ(a.GetCapacity(), b.GetCapacity());
    EXPECT_EQ(a.IsDirty(), b.IsDirty());
    for (int i = 0; i < a.GetCount(); ++i)
        EXPECT_EQ(std::memcmp(a.GetRecord(i), b.GetRecord(i), sizeof(GeocodeCacheRecord)), 0) << i;
}

struct AskedAddress {
    std::string street, postCode, town, country;
};

// The geocoder of a map folder, with every call counted.
class CountingGeocoder : public IAddressLocator {
public:
    explicit CountingGeocoder(const std::string& mapFolder) { opened = database.Open(mapFolder); }
    void GeocodeAddress(const std::string& street, const std::string& postCode, const std::string& town,
                        const std::string& country, GeocodedPlace& place) override
    {
        asked.push_back({street, postCode, town, country});
        locator.GeocodeAddress(street, postCode, town, country, place);
    }
    int Calls() const { return static_cast<int>(asked.size()); }

    CAddressDatabase database;
    bool opened = false;
    CGeocoderLocator locator{database.Geocoder()};
    std::vector<AskedAddress> asked;
};

class RecordingLocatingUi : public ILocatingUi {
public:
    void BeginPass(LocatingMode m) override
    {
        ++begun;
        mode = m;
        passOpen = true;
    }
    void EndPass() override
    {
        ++ended;
        passOpen = false;
    }
    void SetProgress(int index, int total) override
    {
        if (shows == 0)
            saidBeforeEntries = sink.messages.size();
        ++shows;
        lastIndex = index;
        lastTotal = total;
        if (index == cancelAt)
            cancelled = true;
        if (index == shortenAt)
            fullMode = false;
    }
    void SetCounts(const int (&c)[kPrecisionLevelCount]) override
    {
        for (int i = 0; i < kPrecisionLevelCount; ++i)
            counts[static_cast<std::size_t>(i)] = c[i];
        justShown = true;
    }
    // A pump right after a show is the pass's own; the others come while
    // work runs on another thread (RunWhilePumping), and cost the pass
    // nothing.
    void PumpMessages(int) override
    {
        if (shows == 0)
            ++pumpsBeforeEntries;
        ++(justShown ? pumps : waitingPumps);
        justShown = false;
    }
    void SetReadingProgress(int done, int total) override
    {
        ++readShows;
        lastRead = done;
        readTotal = total;
        justShown = true;
        if (cancelWhileReading)
            cancelled = true;
    }
    bool IsCancelled() const override { return cancelled; }
    bool IsFullMode() const override { return fullMode; }
    CMessageSink* Messages() override { return &sink; }

    int cancelAt = -1;  // "Annuler" confirmed while this entry is shown
    int shortenAt = -1; // "Abréger" confirmed while this entry is shown
    bool cancelWhileReading = false; // "Annuler" confirmed as the reading shows its progress
    int begun = 0, ended = 0, shows = 0, pumps = 0, waitingPumps = 0;
    bool justShown = false;
    int readShows = 0, lastRead = -1, readTotal = -1; // the reading of the files
    int pumpsBeforeEntries = 0;        // dispatches before the first entry was shown
    std::size_t saidBeforeEntries = 0; // messages said by then
    bool passOpen = false;
    LocatingMode mode = LocatingMode::Clients;
    int lastIndex = -1, lastTotal = -1;
    std::array<int, kPrecisionLevelCount> counts{};
    bool cancelled = false;
    bool fullMode = true;
    RecordingSink sink;
};

// A pass of total entries that took elapsed showed its progress, and
// dispatched messages, at most once a tenth of a second besides its first
// and last entries, and ended on its last entry. The reading before it
// dispatches messages as often as it shows how far it has come.
inline void ExpectShownAtMostEveryTenthOfASecond(const RecordingLocatingUi& ui, int total,
                                                 std::chrono::steady_clock::duration elapsed)
{
    EXPECT_LE(ui.shows, 2 + elapsed / std::chrono::milliseconds(100)) << "shown for " << total << " entries";
    EXPECT_GE(ui.shows, 1);
    EXPECT_EQ(ui.pumps, ui.shows + ui.readShows);
    EXPECT_EQ(ui.lastIndex, total - 1);
    EXPECT_EQ(ui.lastTotal, total);
}

} // namespace tvtest
