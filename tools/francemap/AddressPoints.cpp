/*
 * Reads address points and named street lines from delimited text files, plain or gzip-compressed,
 * and writes a hold-out file of addresses. LineFile yields physical lines. ReadCsv maps the
 * header's named columns to positions, splits each later line with SplitCsvLine, and hands the
 * selected fields, in the order of the requested names, to a per-format lambda that parses and
 * appends one record. Rows that are too long, short of fields or rejected by the lambda count in
 * stats.skipped, while an unopenable file, a missing header or a missing column make a reader
 * return false. IsHeldOut picks a stable fifth of the addresses by a hash of their id.
 */
#include "tools/francemap/AddressPoints.h"

#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <unistd.h>

#include "mapengine/foundation/CsvCells.h"
#include "platform/settings/AtomicFile.h"
#include "platform/settings/FileBytes.h"
#include "platform/settings/FileMessages.h"
#include "platform/settings/FolderPaths.h"
#include "tools/geoimport/JsonImport.h"

namespace francemap {

namespace {

// A line longer than this is no address row: it is skipped, not kept.
constexpr size_t kMaxLine = 1 << 20;

// Lines of a plain or gzip-compressed text file (zlib reads both). Only a
// regular file is opened: a pipe or a device in its place would never end.
class LineFile {
public:
    // errno from OpenRegularFile is saved at once, before gzdopen can change it; on success
    // gzdopen owns the descriptor and gzclose closes it, while a failed gzdopen leaves the
    // descriptor to be closed here.
    explicit LineFile(const std::string& path)
    {
        const int fd = tvsettings::OpenRegularFile(path);
        m_error = errno;
        if (fd >= 0 && !(m_file = gzdopen(fd, "rb"))) {
            m_error = errno;
            ::close(fd);
        }
    }
    ~LineFile()
    {
        if (m_file)
            gzclose(m_file);
    }
    // Copying is deleted because the gzFile is owned and closed once, in the destructor.
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    bool IsOpen() const { return m_file != nullptr; }
    // Why the file did not open (an errno).
    int OpenError() const { return m_error; }

    // The next line without its end (\n, \r\n); false at the end. A line
    // past kMaxLine comes back empty with tooLong set.
    bool Next(std::string& line, bool& tooLong)
    {
        line.clear();
        tooLong = false;
        // gzgets stops after a newline or when the 64 KiB buffer is full, so a long line arrives
        // in several chunks that the loop joins until one ends in a newline or the file ends.
        char buffer[65536];
        bool any = false;
        while (gzgets(m_file, buffer, sizeof buffer)) {
            any = true;
            std::string_view part(buffer);
            const bool ended = !part.empty() && part.back() == '\n';
            if (ended)
                part.remove_suffix(1);
            if (!tooLong) {
                // Once the line would pass kMaxLine (1 MiB), it is emptied and the later chunks
                // are read but not kept, so the whole long line is consumed and the next call
                // starts on the following line.
                if (line.size() + part.size() > kMaxLine) {
                    tooLong = true;
                    line.clear();
                } else {
                    line.append(part);
                }
            }
            if (ended)
                break;
        }
        // Strips the carriage return of a CRLF end, including one left on a last line that has no
        // newline.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // True when any chunk was read, so a last line without a newline is still returned.
        return any;
    }

private:
    gzFile m_file = nullptr;
    int m_error = 0;
};

// Strips only spaces and tabs at both ends: " a b\t" gives "a b", and all-blank text gives an
// empty string.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// strtod must consume the whole trimmed text, and the value must be finite and within ±limit:
// "2.35" passes, "2,35" stops at the comma and fails, and 181 fails for limit 180.
bool ParseCoordinate(const std::string& text, double limit, double& value)
{
    const std::string t = Trim(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(value) && std::fabs(value) <= limit;
}

// Column indexes of the header by name; false (with the missing name) when
// one is absent.
bool FindColumns(const std::vector<std::string>& header, const std::vector<const char*>& names,
                 std::vector<size_t>& index, std::string& missing)
{
    // emplace keeps the first index of a repeated name, so the leftmost of two equal columns wins.
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < header.size(); ++i)
        at.emplace(Trim(header[i]), i);
    // A UTF-8 byte-order mark before the first name.
    if (!header.empty() && header[0].rfind("\xEF\xBB\xBF", 0) == 0)
        at.emplace(Trim(header[0].substr(3)), 0);
    // Names are looked up in order, so missing reports the first absent one; index[i] is the
    // column of names[i].
    index.clear();
    for (const char* n : names) {
        auto it = at.find(n);
        if (it == at.end()) {
            missing = n;
            return false;
        }
        index.push_back(it->second);
    }
    return true;
}

// Reads the rows of a CSV file: the header gives the columns, each row is
// handed to take with its fields in the order of names; rows with fewer
// fields are skipped.
template <class Take>
bool ReadCsv(const std::string& path, char separator, const std::vector<const char*>& names,
             AddressReadStats& stats, std::string* error, Take take)
{
    LineFile file(path);
    auto fail = [&](const std::string& m) {
        if (error)
            *error = m;
        return false;
    };
    if (!file.IsOpen())
        return fail(tvc::Cp1252ToUtf8(FileReadFailedText(path, file.OpenError())));
    std::string line;
    bool tooLong = false;
    // The first line must be the header; an empty file or a header past kMaxLine fails.
    if (!file.Next(line, tooLong) || tooLong)
        return fail("Le fichier d'adresses " + path + " n'a pas de ligne d'en-t\xC3\xAAte.");
    std::vector<size_t> index;
    std::string missing;
    if (!FindColumns(SplitCsvLine(line, separator), names, index, missing))
        return fail("Le fichier d'adresses " + path + " n'a pas de colonne \xC2\xAB " + missing + " \xC2\xBB.");
    // picked is reused across rows; every slot is rewritten before take sees it, because take is
    // called only when all the columns were found.
    std::vector<std::string> picked(names.size());
    while (file.Next(line, tooLong)) {
        // Blank lines are neither counted nor skipped; a too-long line arrives empty with tooLong
        // set, so it is counted in rows and then skipped.
        if (line.empty() && !tooLong)
            continue;
        ++stats.rows;
        // Each physical line is split on its own, so a quoted field cannot run onto the next line.
        const std::vector<std::string> fields = SplitCsvLine(line, separator);
        bool whole = !tooLong;
        for (size_t i = 0; whole && i < index.size(); ++i) {
            if (index[i] >= fields.size())
                whole = false;
            else
                picked[i] = fields[index[i]];
        }
        if (!whole || !take(picked))
            ++stats.skipped;
    }
    // True even when every row was skipped; stats tell the caller how many.
    return true;
}

// The common checks of a row: number, street and position.
bool Fill(AddressPoint& a, const std::string& number, const std::string& street, const std::string& lon,
          const std::string& lat)
{
    // Checks run left to right and stop at the first failure, leaving a partly filled point that
    // the callers drop; longitude is limited to 180 and latitude to 90.
    a.street = Trim(street);
    return ParseHouseNumber(number, a.number, a.suffix) && !a.street.empty() &&
           ParseCoordinate(lon, 180, a.lon) && ParseCoordinate(lat, 90, a.lat);
}

// 64-bit FNV-1a.
uint64_t HashId(const std::string& id)
{
    // The same id always gives the same hash, which keeps the hold-out choice the same from run to
    // run.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : id) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace

std::vector<std::string> SplitCsvLine(const std::string& line, char separator)
{
    // Starts with one empty field, so an empty line gives one empty field and "a;;b" gives "a",
    // "", "b".
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and a single quote ends the quoting; a
            // separator there is kept as text, so "x;y";z gives x;y and z.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

bool ParseHouseNumber(const std::string& text, int& number, std::string& suffix)
{
    const std::string t = Trim(text);
    size_t digits = 0;
    long value = 0;
    // Reads the leading digits and rejects any value above 65535 as soon as it is reached, so the
    // long never grows further; "0" and text not starting with a digit fail.
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') {
        value = value * 10 + (t[digits] - '0');
        if (value > 65535)
            return false;
        ++digits;
    }
    if (digits == 0 || value < 1)
        return false;
    number = static_cast<int>(value);
    // "bis", "B"; the rest of "12-14" or "12/2" is no suffix of the number.
    suffix = Trim(t.substr(digits));
    if (!suffix.empty() && !std::isalpha(static_cast<unsigned char>(suffix[0])))
        suffix.clear();
    return true;
}

std::string TownWithoutArrondissement(const std::string& name)
{
    // For "Paris 16e Arrondissement" the space before "16e" is found and "Paris" returned; with no
    // word before the ordinal, as in "16e Arrondissement", the name comes back unchanged.
    const size_t at = name.find(" Arrondissement");
    if (at == std::string::npos)
        return name;
    // The ordinal before it ("16e", "1er") goes with it.
    const size_t ordinal = name.rfind(' ', at == 0 ? 0 : at - 1);
    if (ordinal == std::string::npos || ordinal == 0)
        return name;
    return Trim(name.substr(0, ordinal));
}

bool ReadBanAddresses(const std::string& path, std::vector<AddressPoint>& out, AddressReadStats& stats,
                      std::string* error)
{
    // Semicolon-separated; f follows this list of names, so f[0] is id and f[7] is lat.
    return ReadCsv(path, ';', {"id", "numero", "rep", "nom_voie", "code_postal", "nom_commune", "lon", "lat"}, stats,
                   error, [&](const std::vector<std::string>& f) {
                       AddressPoint a;
                       a.id = Trim(f[0]);
                       if (a.id.empty() || !Fill(a, f[1], f[3], f[6], f[7]))
                           return false;
                       // A non-empty rep column replaces any suffix parsed from numero.
                       const std::string rep = Trim(f[2]);
                       if (!rep.empty())
                           a.suffix = rep;
                       a.postCode = Trim(f[4]);
                       a.town = TownWithoutArrondissement(Trim(f[5]));
                       a.country = "France";
                       out.push_back(std::move(a));
                       return true;
                   });
}

bool ReadOsmAddresses(const std::string& path, const std::string& country, std::vector<AddressPoint>& out,
                      AddressReadStats& stats, std::string* error)
{
    // Comma-separated; f follows this list of names.
    return ReadCsv(path, ',', {"osm_type", "osm_id", "housenumber", "street", "postcode", "city", "lon", "lat"},
                   stats, error, [&](const std::vector<std::string>& f) {
                       AddressPoint a;
                       const std::string type = Trim(f[0]), id = Trim(f[1]);
                       if (type.empty() || id.empty() || !Fill(a, f[2], f[3], f[6], f[7]))
                           return false;
                       // The id joins type and number, such as node/123, so the same number under
                       // two types gives two ids.
                       a.id = type + "/" + id;
                       a.postCode = Trim(f[4]);
                       // An empty city falls back to the country name.
                       a.town = Trim(f[5]).empty() ? country : Trim(f[5]);
                       a.country = country;
                       out.push_back(std::move(a));
                       return true;
                   });
}

bool ReadStreetLines(const std::string& path, geoimport::RoadNetwork& out, AddressReadStats& stats,
                     std::string* error)
{
    // Each row's Geometry text is wrapped in a Feature with empty properties and parsed; every
    // line of at least two points becomes a pedestrian edge named from L_LONGMIN. A row with an
    // empty name or no usable line adds nothing and counts as skipped.
    return ReadCsv(path, ';', {"L_LONGMIN", "Geometry"}, stats, error, [&](const std::vector<std::string>& f) {
        const std::string name = Trim(f[0]);
        geoimport::FeatureCollection parsed;
        geoimport::ParseGeoJsonSeq("{\"type\":\"Feature\",\"properties\":{},\"geometry\":" + f[1] + "}", parsed);
        bool any = false;
        for (const geoimport::Feature& feature : parsed.features)
            for (const geoimport::Path& line : feature.lines) {
                if (name.empty() || line.size() < 2)
                    continue;
                geoimport::RoadEdge& e = out.edges.emplace_back();
                e.name = name;
                e.highway = "pedestrian";
                e.points = line;
                any = true;
            }
        return any;
    });
}

// About one address in five, decided by the id's hash alone, so the same addresses are held out on
// every run.
bool IsHeldOut(const AddressPoint& address) { return HashId(address.id) % 5 == 0; }

bool WriteHoldoutFile(const std::string& path, const std::vector<AddressPoint>& addresses)
{
    // Each row joins number, suffix and street into one street cell, such as 12 bis Rue X,
    // followed by the other columns in header order.
    std::string text = "street;postcode;town;country;lon;lat\n";
    char position[64];
    for (const AddressPoint& a : addresses) {
        std::string street = std::to_string(a.number) + (a.suffix.empty() ? "" : " " + a.suffix) + " " + a.street;
        // Positions get seven decimals and are written as they are, while the text cells pass
        // through CsvTextCell.
        std::snprintf(position, sizeof position, "%.7f;%.7f", a.lon, a.lat);
        text += CsvTextCell(street) + ";" + CsvTextCell(a.postCode) + ";" + CsvTextCell(a.town) + ";" +
                CsvTextCell(a.country) + ";" + position + "\n";
    }
    return tvsettings::WriteUserFile(path, text);
}

} // namespace francemap
