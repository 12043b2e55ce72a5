#pragma once
// What is interactive in an address search: the program wires these to its
// dialogs, message sink and map view; a null interface (batch) shows nothing,
// asks nothing and is never stopped by a key.
#include <cstdint>
#include <string>
#include <vector>

class CMapCountry;

class IGeocodeUi {
public:
    virtual ~IGeocodeUi() = default;
    // The town choice dialog over the candidate unit ids: the chosen index,
    // -1 when cancelled.
    virtual int ChooseTown(CMapCountry* /*country*/, const std::vector<int32_t>& /*candidates*/) { return -1; }
    // A French message for the user (the program's message box).
    virtual void ShowMessage(const std::string& /*text*/) {}
    // The view's target marker (kind 0 town, 1 street, 2 house number) and
    // centring on a point.
    virtual void SetTargetMarker(float /*x*/, float /*y*/, int /*kind*/) {}
    virtual void CenterOn(float /*x*/, float /*y*/) {}
    // The address search page receives the address searched.
    virtual void FillAddressPage(const std::string& /*country*/, const std::string& /*town*/,
                                 const std::string& /*postCode*/, int /*houseNumber*/,
                                 const std::string& /*street*/) {}
    // Dispatches pending key presses for up to ms milliseconds (Esc sets the
    // abort flag the geocoder watches).
    virtual void PumpKeys(int /*ms*/) {}
};
