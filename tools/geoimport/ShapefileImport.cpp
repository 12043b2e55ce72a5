/*
 * Decodes an ESRI shapefile record by record into features, taking each record's attributes from
 * the same-numbered row of the .dbf table. ParseShapefile checks the 100-byte main header, then
 * walks the records. Each record is an 8-byte big-endian header followed by little-endian content,
 * which ReadShape turns into points, lines or polygons; AddRings sorts polygon rings into outer
 * rings and holes. ReadDbfHeader lays out the field offsets once, and ReadDbfRecord cuts each row
 * with them. Every read goes through Bytes, whose Has must be checked before reading.
 */
#include "tools/geoimport/ShapefileImport.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tools/geoimport/JsonImport.h"
#include "tools/geoimport/ImportFailure.h"

namespace geoimport {

namespace {

// Bounds-checked reads of a byte buffer.
struct Bytes {
    const std::string& data;
    // Compares n with the room left after offset rather than adding them, so a huge offset or
    // count cannot wrap around.
    bool Has(size_t offset, size_t n) const { return offset <= data.size() && n <= data.size() - offset; }
    uint32_t U32BE(size_t o) const
    {
        auto b = reinterpret_cast<const unsigned char*>(data.data() + o);
        return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    }
    // memcpy avoids unaligned access; the bytes are taken in the host's order.
    template <class T>
    T LE(size_t o) const
    {
        T v;
        std::memcpy(&v, data.data() + o, sizeof(T));
        return v;
    }
};

struct DbfTable {
    struct Field {
        std::string name;
        size_t offset;
        size_t length;
    };
    std::vector<Field> fields;
    size_t headerSize = 0, recordSize = 0, count = 0;
};

bool ReadDbfHeader(const Bytes& b, DbfTable& t)
{
    if (!b.Has(0, 32))
        return false;
    t.count = b.LE<uint32_t>(4);
    t.headerSize = b.LE<uint16_t>(8);
    t.recordSize = b.LE<uint16_t>(10);
    // Each record begins with a one-byte deletion flag, so the first field starts at 1. Example:
    // fields of widths 10 and 5 lie at offsets 1 and 11, and need a record of at least 16 bytes.
    size_t offset = 1; // the deletion flag
    // Field descriptors are 32 bytes each from byte 32, ended by a 0x0D byte or by the end of the
    // data. A name is at most 11 bytes, cut at its first NUL, and the width is the byte at 16.
    for (size_t p = 32; b.Has(p, 32) && b.data[p] != '\x0D'; p += 32) {
        DbfTable::Field f;
        f.name.assign(b.data.data() + p, strnlen(b.data.data() + p, 11));
        f.length = static_cast<unsigned char>(b.data[p + 16]);
        f.offset = offset;
        offset += f.length;
        t.fields.push_back(f);
    }
    // Fields wider than the stated record make the table unusable, so no properties are read.
    return offset <= t.recordSize || t.fields.empty();
}

void ReadDbfRecord(const Bytes& b, const DbfTable& t, size_t row, Feature& f)
{
    size_t start = t.headerSize + row * t.recordSize;
    // A row past the stated count or past the end of the data leaves the feature without
    // properties.
    if (row >= t.count || !b.Has(start, t.recordSize))
        return;
    for (const DbfTable::Field& field : t.fields) {
        std::string v = b.data.substr(start + field.offset, field.length);
        size_t first = v.find_first_not_of(' ');
        // Leading blanks are cut, and so are trailing blanks and NULs: "  Paris   " gives "Paris",
        // and an all-blank value gives an empty text.
        size_t last = v.find_last_not_of(" \0", std::string::npos, 2);
        f.properties[field.name] = first == std::string::npos ? "" : v.substr(first, last - first + 1);
    }
}

// Rings of a polygon record into polygons: clockwise rings are outer rings,
// the others holes of the outer ring that holds them.
void AddRings(std::vector<Path>& rings, Feature& f)
{
    // Holes are matched only against the polygons this record adds, not against those already in
    // the feature.
    size_t firstPolygon = f.polygons.size();
    std::vector<Path> holes;
    for (Path& r : rings) {
        // A closed ring needs at least three distinct points plus the repeated first one.
        if (r.size() < 4)
            continue;
        if (SignedArea(r) <= 0)
            f.polygons.push_back(Polygon{{std::move(r)}});
        else
            holes.push_back(std::move(r));
    }
    for (Path& h : holes) {
        bool placed = false;
        for (size_t i = firstPolygon; i < f.polygons.size() && !placed; ++i)
            if (RingContains(f.polygons[i].rings[0], h[0])) {
                f.polygons[i].rings.push_back(std::move(h));
                placed = true;
            }
        if (!placed) // a lone counter-clockwise ring: an area of its own
            f.polygons.push_back(Polygon{{std::move(h)}});
    }
}

bool ReadShape(const Bytes& b, size_t o, size_t length, Feature& f)
{
    if (length < 4)
        return false;
    int32_t type = b.LE<int32_t>(o);
    // The remainder folds the Z and M types onto their 2D base (13 and 23 read as 3). Only X and Y
    // are read, so the extra data is ignored.
    int base = type % 10; // 1 point, 3 polyline, 5 polygon (Z, M variants alike)
    if (type == 0)
        return false;
    if (base == 1) {
        // The type plus two doubles make 20 bytes.
        if (length < 20)
            return false;
        f.points.push_back(Point{b.LE<double>(o + 4), b.LE<double>(o + 12)});
        return true;
    }
    if (base != 3 && base != 5)
        return false;
    // 44 bytes hold the type, the 32-byte bounding box, and the part and point counts.
    if (length < 44)
        return false;
    int32_t nParts = b.LE<int32_t>(o + 36);
    int32_t nPoints = b.LE<int32_t>(o + 40);
    size_t partsAt = o + 44;
    // The part index table and all the points must fit within the record: 2 parts and 10 points
    // need 44 + 8 + 160 = 212 bytes.
    if (nParts <= 0 || nPoints <= 0 ||
        44 + size_t(nParts) * 4 + size_t(nPoints) * 16 > length)
        return false;
    size_t pointsAt = partsAt + size_t(nParts) * 4;
    std::vector<Path> paths;
    for (int32_t p = 0; p < nParts; ++p) {
        int32_t first = b.LE<int32_t>(partsAt + size_t(p) * 4);
        // Part p runs from its start index to the next part's start, and the last part runs to the
        // end; inverted or out-of-range parts are skipped.
        int32_t last = p + 1 < nParts ? b.LE<int32_t>(partsAt + size_t(p + 1) * 4) : nPoints;
        if (first < 0 || last > nPoints || first >= last)
            continue;
        Path path;
        for (int32_t i = first; i < last; ++i) {
            size_t at = pointsAt + size_t(i) * 16;
            path.push_back(Point{b.LE<double>(at), b.LE<double>(at + 8)});
        }
        paths.push_back(std::move(path));
    }
    if (base == 3) {
        for (Path& p : paths)
            if (p.size() >= 2)
                f.lines.push_back(std::move(p));
    } else {
        AddRings(paths, f);
    }
    // A record that yields no geometry is reported as unread, so no feature is added for it.
    return !f.Empty();
}

} // namespace

bool ParseShapefile(const std::string& shp, const std::string& dbf, FeatureCollection& out,
                    std::string* error)
{
    Bytes b{shp};
    if (!b.Has(0, 100) || b.U32BE(0) != 9994)
        return Fail(error, "Fichier de formes (.shp) illisible.");
    Bytes d{dbf};
    DbfTable table;
    bool withTable = !dbf.empty() && ReadDbfHeader(d, table);
    size_t o = 100;
    size_t row = 0;
    while (b.Has(o, 8)) {
        // Record lengths count 16-bit words, so they are doubled into bytes.
        size_t length = size_t(b.U32BE(o + 4)) * 2;
        if (!b.Has(o + 8, length))
            break; // a truncated last record
        Feature f;
        if (ReadShape(b, o + 8, length, f)) {
            if (withTable)
                ReadDbfRecord(d, table, row, f);
            out.features.push_back(std::move(f));
        }
        o += 8 + length;
        // The row advances even for a skipped record, which keeps shapes and .dbf rows matched by
        // position.
        ++row;
    }
    return true;
}

bool ReadShapefile(const std::string& path, FeatureCollection& out, std::string* error)
{
    std::string shp, dbf;
    if (!ReadWholeFile(path, shp))
        return Fail(error, "Impossible de lire le fichier " + path + ".");
    // The last four characters, normally ".shp", are replaced. A .dbf that cannot be read just
    // leaves the features without properties.
    std::string dbfPath = path.size() > 4 ? path.substr(0, path.size() - 4) + ".dbf" : "";
    if (!ReadWholeFile(dbfPath, dbf))
        dbf.clear();
    return ParseShapefile(shp, dbf, out, error);
}

} // namespace geoimport
