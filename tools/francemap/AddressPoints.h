#pragma once
// Real address points (house number, street, position) from the open
// address files: the national address base's export (BAN, ";"-separated,
// plain or gzip) and the OpenStreetMap address list of Monaco (","-separated).
// A stable fifth of them can be held out of the house-number ranges and
// written to a file, so that the geocoder is measured on addresses it has
// not been built from.
#include <cstddef>
#include <string>
#include <vector>

#include "tools/geoimport/Features.h"

namespace francemap {

struct AddressPoint {
    std::string id;      // the source's own id (BAN id, "node/267885777")
    int number = 0;      // the house number without its suffix, 1-65535
    std::string suffix;  // "bis", "ter", "B" ... (UTF-8), may be empty
    std::string street;  // UTF-8
    std::string postCode;
    std::string town;    // as a user types it ("Paris", not "Paris 16e Arrondissement")
    std::string country; // "France", "Monaco"
    double lon = 0;
    double lat = 0;
};

struct AddressReadStats {
    size_t rows = 0;    // data rows seen (header excluded)
    size_t skipped = 0; // rows without a usable number, street or position
};

// Reads a BAN export (columns id, numero, rep, nom_voie, code_postal,
// nom_commune, lon, lat by their header names). False with a French message
// when the file cannot be opened or lacks a column; bad rows are skipped.
bool ReadBanAddresses(const std::string& path, std::vector<AddressPoint>& out, AddressReadStats& stats,
                      std::string* error = nullptr);

// Reads the OpenStreetMap address list (osm_type, osm_id, housenumber,
// street, postcode, city, lon, lat); every row is of the given country.
bool ReadOsmAddresses(const std::string& path, const std::string& country, std::vector<AddressPoint>& out,
                      AddressReadStats& stats, std::string* error = nullptr);

// Reads the street lines of a city's street file (";"-separated, columns
// L_LONGMIN: the street's full name, Geometry: a GeoJSON line) as named
// streets closed to cars: the file says nothing of who may drive them. False
// with a French message when the file cannot be opened or lacks a column.
bool ReadStreetLines(const std::string& path, geoimport::RoadNetwork& out, AddressReadStats& stats,
                     std::string* error = nullptr);

// The fields of one CSV line: separator between fields, double quotes around
// a field that holds one ("" inside is a quote).
std::vector<std::string> SplitCsvLine(const std::string& line, char separator);

// "16", "16bis", "16 B" -> 16 and its suffix ("12-14" -> 12 without one);
// false for a text that does not begin with a number in 1-65535.
bool ParseHouseNumber(const std::string& text, int& number, std::string& suffix);

// "Paris 16e Arrondissement" -> "Paris"; other names unchanged.
std::string TownWithoutArrondissement(const std::string& name);

// Whether the address belongs to the stable fifth held out of the ranges
// (by a hash of its id: the same ids are held out on every build).
bool IsHeldOut(const AddressPoint& address);

// Writes street;postcode;town;country;lon;lat with a header (UTF-8), the
// street as "number[ suffix] street"; false when the file cannot be written.
bool WriteHoldoutFile(const std::string& path, const std::vector<AddressPoint>& addresses);

} // namespace francemap
