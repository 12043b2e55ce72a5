/*
 * Reads a run of length-prefixed place messages in the protocol buffer wire format into
 * CityPopulation records. ParseCityPopulations runs two Readers over the same bytes: one steps
 * from one length prefix to the next, the other is bounded to a single message and decodes its
 * tagged fields. Coordinates are zigzag deltas summed over the whole file, so places must be
 * decoded in file order.
 */
#include "tools/francemap/CityPopulations.h"

#include "tools/geoimport/JsonImport.h"

namespace francemap {

namespace {

// Field numbers of a place's message.
constexpr uint32_t kName = 2, kCountry = 3, kPopulation = 9, kLongitude = 10, kLatitude = 11;
// Wire types of the format: a varint, a length-prefixed run of bytes.
constexpr uint32_t kVarint = 0, kBytes = 2;

// A cursor over bytes[m_at, m_end). It holds a reference to the string, so the string must outlive
// the reader.
class Reader {
public:
    Reader(const std::string& bytes, size_t begin, size_t end) : m_bytes(bytes), m_at(begin), m_end(end) {}
    bool AtEnd() const { return m_at >= m_end; }
    size_t At() const { return m_at; }
    // Reads a base-128 varint, low group first: 0xAC 0x02 gives 0x2C | (0x02 << 7) = 300. It fails
    // when it reaches m_end in the middle of a number, or after ten bytes that all carry the
    // continuation bit.
    bool Varint(uint64_t& v)
    {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at >= m_end)
                return false;
            const auto byte = static_cast<uint8_t>(m_bytes[m_at++]);
            v |= uint64_t(byte & 0x7F) << shift;
            if (byte < 0x80)
                return true;
        }
        return false;
    }
    // A length prefix whose run lies within the reader.
    bool Run(size_t& length)
    {
        uint64_t n = 0;
        // Rejects a length greater than the bytes left, so Take never reads past m_end.
        if (!Varint(n) || n > m_end - m_at)
            return false;
        length = static_cast<size_t>(n);
        return true;
    }
    std::string Take(size_t length)
    {
        std::string s = m_bytes.substr(m_at, length);
        m_at += length;
        return s;
    }

private:
    const std::string& m_bytes;
    size_t m_at, m_end;
};

// Zigzag decoding: 0 gives 0, 1 gives -1, 2 gives 1, 3 gives -2.
int64_t ZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

// Places read before a failure stay in out.
bool ParseCityPopulations(const std::string& bytes, std::vector<CityPopulation>& out, std::string* error)
{
    Reader file(bytes, 0, bytes.size());
    int64_t lon = 0, lat = 0; // running sums over the whole file
    while (!file.AtEnd()) {
        size_t length = 0;
        if (!file.Run(length))
            return Fail(error, "lieu " + std::to_string(out.size() + 1) + " : longueur au-del\xC3\xA0 de la fin du fichier");
        // The place reader is bounded to this message, and the file reader skips the message
        // whole, so a field cannot spill into the next place.
        Reader place(bytes, file.At(), file.At() + length);
        file.Take(length);
        CityPopulation city;
        while (!place.AtEnd()) {
            uint64_t key = 0, value = 0;
            size_t run = 0;
            if (!place.Varint(key))
                return Fail(error, "lieu " + std::to_string(out.size() + 1) + " : champ tronqu\xC3\xA9");
            // The field number is in the upper bits and the wire type in the low three: key 0x48
            // is field 9, wire 0.
            const auto field = static_cast<uint32_t>(key >> 3), wire = static_cast<uint32_t>(key & 7);
            // Bytes and varint fields with other numbers are read and dropped. Any other wire
            // type, or a run past the message's end, falls through to the failure.
            if (wire == kBytes && place.Run(run)) {
                std::string text = place.Take(run);
                if (field == kName)
                    city.name = std::move(text);
                else if (field == kCountry)
                    city.country = std::move(text);
            } else if (wire == kVarint && place.Varint(value)) {
                if (field == kPopulation)
                    city.population = static_cast<long>(value);
                else if (field == kLongitude || field == kLatitude) {
                    // A damaged file can step the running sum past what it holds.
                    int64_t& sum = field == kLongitude ? lon : lat;
                    // The sums carry over from the previous place, so a place without coordinate
                    // fields takes the last position. An overflow fails instead of wrapping.
                    if (__builtin_add_overflow(sum, ZigZag(value), &sum))
                        return Fail(error, "lieu " + std::to_string(out.size() + 1) +
                                               " : coordonn\xC3\xA9" "es hors limites");
                }
            } else {
                return Fail(error, "lieu " + std::to_string(out.size() + 1) + " : champ illisible");
            }
        }
        // The sums are in 1e-5 degrees: 235000 becomes 2.35.
        city.at = {static_cast<double>(lon) / 1e5, static_cast<double>(lat) / 1e5};
        out.push_back(std::move(city));
    }
    return true;
}

bool ReadCityPopulations(const std::string& path, std::vector<CityPopulation>& out, std::string* error)
{
    std::string bytes;
    if (!geoimport::ReadWholeFile(path, bytes))
        return Fail(error, path + " : fichier absent ou illisible");
    // The parser's message gets the path as a prefix.
    if (!ParseCityPopulations(bytes, out, error)) {
        if (error)
            *error = path + " : " + *error;
        return false;
    }
    return true;
}

} // namespace francemap
