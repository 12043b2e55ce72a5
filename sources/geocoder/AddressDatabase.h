#pragma once
// The address database opened without a map view (tools, benchmarks,
// tests): every country folder of the map folder's Pays, owned here, and a
// geocoder wired to them as the map view wires the program's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/geocoder/Geocoder.h"

class CMapCountry;
class CMapLayer;

// The engine's layer of an id, or null; without a lookup the road layers and
// word tables become the geocoder's own.
using EngineLayerLookup = std::function<CMapLayer*(int id)>;

// The layer wiring of the address database, in the map view's order:
// countries, own tables 12-15, 16, 17, 9, 10 loaded whole, area layers 1-5
// loaded light, then the road layers 201-205 and word tables 304, 300, 301.
void WireAddressDatabase(CGeocoder& geocoder, const std::vector<CMapCountry*>& countries,
                         const EngineLayerLookup& engineLayer);

class CAddressDatabase {
public:
    CAddressDatabase();
    ~CAddressDatabase();
    CAddressDatabase(const CAddressDatabase&) = delete;
    CAddressDatabase& operator=(const CAddressDatabase&) = delete;

    // mapFolder holds Pays/; false when no country could be opened.
    bool Open(const std::string& mapFolder);
    void Close();

    CGeocoder& Geocoder() { return m_geocoder; }
    const std::vector<CMapCountry*>& Countries() const { return m_countryPointers; }

private:
    std::vector<std::unique_ptr<CMapCountry>> m_countries;
    std::vector<CMapCountry*> m_countryPointers;
    CGeocoder m_geocoder; // after the countries: destroyed before them
};
