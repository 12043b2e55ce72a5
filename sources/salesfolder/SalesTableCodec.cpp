/*
 * Converts between the .ech table files and record vectors: a file is a tag naming its table and
 * version, followed by fixed-size records back to back. One layout template per record type gives
 * each field's offset and width by version. That template runs with FieldReader to decode and with
 * FieldWriter to encode, so both directions share a single layout. The version read from the tag
 * picks the record size in kTables and decides whether codes are whole or, in version 1, only
 * their first word. Money is stored as float32 and read back as the decimal it was written from.
 */
#include "sources/salesfolder/SalesTableCodec.h"

#include <charconv>
#include <cstring>

#include "mapengine/foundation/LittleEndian.h"

namespace {

// The shortest text of f is parsed back as a double: 1234.56f widens to 1234.560059… but gives
// 1234.56 here. If to_chars fails, the plain widening stays.
double DecimalOfFloat(float f)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, f);
    double value = f;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, value);
    return value;
}

} // namespace

// Rounds a value as a write and a reread would, so an amount kept in memory matches what the file
// will give back.
double SalesTableAmount(double value)
{
    return DecimalOfFloat(static_cast<float>(value));
}

namespace {

// recordSize is indexed by version, with slot 0 unused. The rows must follow the enum's order
// because the enum value indexes them. Version 2 adds 8 bytes per code (clients go from 584 to
// 600), version 3 adds the phones and version 4 the email.
const SalesTableInfo kTables[kSalesTableCount] = {
    {SalesTable::Classifications, "classif.ech", "ECLS00", {0, 136, 144, 144, 144}},
    {SalesTable::Clients, "clients.ech", "ECLI00", {0, 584, 600, 648, 716}},
    {SalesTable::SalesReps, "commer.ech", "ECOM00", {0, 136, 144, 144, 144}},
    {SalesTable::Sales, "ventes.ech", "EVTE00", {0, 32, 48, 48, 48}},
    {SalesTable::ActionCodes, "codeact.ech", "ECDA00", {0, 136, 144, 144, 144}},
    {SalesTable::Actions, "actions.ech", "EACT00", {0, 16, 32, 32, 32}},
};

// Reads fields out of one record of the file.
class FieldReader {
public:
    explicit FieldReader(const uint8_t* record) : m_p(record) {}
    void Int(int32_t& v, int offset) { v = static_cast<int32_t>(LoadLE32(m_p + offset)); }
    // A money value of the file (float32): the decimal number it was written
    // from (its shortest text that reads back as the same float), so that
    // 1234.56 is not taken as 1234.560059 and summed so.
    void Float(double& v, int offset) { v = DecimalOfFloat(FloatFromBits(LoadLE32(m_p + offset))); }
    // A whole code (12 bytes) or, in version 1, its first word.
    void Code(SalesCode& code, int offset, bool whole)
    {
        // Clearing first leaves words 1 and 2 zero in version 1, the same code that FromFirstWord
        // makes.
        code.Clear();
        for (int w = 0; w < (whole ? 3 : 1); ++w)
            Int(code.words[w], offset + 4 * w);
    }
    // A text of width bytes: taken up to its first zero byte, cut to the slot.
    template <std::size_t N>
    void Text(char (&slot)[N], int offset, int width)
    {
        const char* text = reinterpret_cast<const char*>(m_p + offset);
        // strnlen keeps an unterminated field within its width, and SetSlotText cuts to the slot
        // less one, so a 312-byte address keeps at most 311 characters.
        SetSlotText(slot, text, strnlen(text, static_cast<std::size_t>(width)));
    }
    void Bytes(uint8_t* bytes, int offset, int n) { std::memcpy(bytes, m_p + offset, static_cast<std::size_t>(n)); }

private:
    const uint8_t* m_p;
};

// Writes fields into one zero-filled record.
class FieldWriter {
public:
    explicit FieldWriter(uint8_t* record) : m_p(record) {}
    void Int(const int32_t& v, int offset) { StoreLE32(m_p + offset, static_cast<uint32_t>(v)); }
    void Float(const double& v, int offset) { StoreLE32(m_p + offset, FloatBits(static_cast<float>(v))); }
    void Code(const SalesCode& code, int offset, bool whole)
    {
        for (int w = 0; w < (whole ? 3 : 1); ++w)
            Int(code.words[w], offset + 4 * w);
    }
    template <std::size_t N>
    void Text(const char (&slot)[N], int offset, int width)
    {
        // At most the smaller of slot and width is copied into an already zeroed record, so a text
        // filling the width is written without a terminator, which the reader's strnlen allows.
        const std::size_t n = strnlen(slot, N < static_cast<std::size_t>(width) ? N : static_cast<std::size_t>(width));
        std::memcpy(m_p + offset, slot, n);
    }
    void Bytes(const uint8_t* bytes, int offset, int n) { std::memcpy(m_p + offset, bytes, static_cast<std::size_t>(n)); }

private:
    uint8_t* m_p;
};

// The layouts, one function per record for reading and writing alike.
template <class IO, class Entry>
void CodeEntryFields(IO& io, Entry& e, int version)
{
    const bool whole = version > 1;
    io.Text(e.label, 0, 128);
    io.Code(e.code, 128, whole);
    io.Int(e.reserved, whole ? 140 : 132);
}

// Version 1 holds the codes' first words, then the memory layout from the
// name on, 16 bytes earlier.
template <class IO, class Client>
void ClientFields(IO& io, Client& c, int version)
{
    const bool whole = version > 1;
    // Version 1 codes take 4 bytes each instead of 12, so every field after them sits 16 bytes
    // earlier; the name lands at 8.
    const int shift = whole ? 0 : -16;
    io.Code(c.clientCode, 0, whole);
    io.Code(c.classificationCode, whole ? 12 : 4, whole);
    io.Text(c.name, 24 + shift, 128);
    io.Text(c.address, 152 + shift, 312);
    io.Text(c.postCode, 464 + shift, 32);
    io.Text(c.town, 496 + shift, 48);
    io.Text(c.country, 544 + shift, 48);
    // The phones and the email sit at fixed offsets and exist only from versions 3 and 4; in older
    // files these fields keep their empty defaults.
    if (version >= 3) {
        io.Text(c.fixedPhone, 600, 24);
        io.Text(c.mobilePhone, 624, 24);
    }
    if (version >= 4)
        io.Text(c.email, 648, 64);
}

template <class IO, class Sale>
void SaleFields(IO& io, Sale& s, int version)
{
    const bool whole = version > 1;
    const int shift = whole ? 0 : -16;
    io.Int(s.date, 0);
    io.Code(s.clientCode, 4, whole);
    io.Code(s.salesRepCode, whole ? 16 : 8, whole);
    // In version 1 the currency sits at 12, the amount at 16, the rate at 20 and reserved at 24,
    // ending at 32, the record size.
    io.Text(s.currency, 28 + shift, 4);
    io.Float(s.amount, 32 + shift);
    io.Float(s.exchangeRate, 36 + shift);
    io.Bytes(s.reserved, 40 + shift, 8);
}

template <class IO, class Action>
void ActionFields(IO& io, Action& a, int version)
{
    const bool whole = version > 1;
    io.Int(a.date, 0);
    io.Code(a.clientCode, 4, whole);
    io.Code(a.actionCode, whole ? 16 : 8, whole);
    // reserved ends the record: 12 + 4 = 16 bytes in version 1, and 28 + 4 = 32 after it.
    io.Int(a.reserved, whole ? 28 : 12);
}

template <class Record, class Fields>
bool Decode(std::string_view file, SalesTable table, std::vector<Record>& out, Fields fields)
{
    // out is cleared first, so an unrecognized file returns false with out empty.
    out.clear();
    const int version = SalesTableVersion(file, table);
    if (version == 0)
        return false;
    // Only whole records are read; a trailing partial record is dropped here and reported by
    // SalesTableIsCut.
    const std::size_t count = SalesRecordCount(file, table, version);
    const std::size_t size = static_cast<std::size_t>(SalesRecordSize(table, version));
    out.resize(count);
    const auto* base = reinterpret_cast<const uint8_t*>(file.data()) + kSalesTagSize;
    for (std::size_t i = 0; i < count; ++i) {
        FieldReader reader(base + i * size);
        fields(reader, out[i], version);
    }
    return true;
}

template <class Record, class Fields>
std::string Encode(const std::vector<Record>& rows, SalesTable table, int version, Fields fields)
{
    // A version out of range is written as the last version.
    if (version < 1 || version > kSalesTableLastVersion)
        version = kSalesTableLastVersion;
    const std::size_t size = static_cast<std::size_t>(SalesRecordSize(table, version));
    std::string file = SalesTableTag(table, version);
    // The zero fill leaves each record's unwritten bytes zero, which FieldWriter relies on.
    file.resize(kSalesTagSize + rows.size() * size, '\0');
    auto* base = reinterpret_cast<uint8_t*>(file.data()) + kSalesTagSize;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FieldWriter writer(base + i * size);
        fields(writer, rows[i], version);
    }
    return file;
}

} // namespace

const SalesTableInfo& SalesTableAt(SalesTable table)
{
    return kTables[static_cast<int>(table)];
}

const SalesTableInfo& SalesTableAt(int index)
{
    return kTables[index];
}

std::string SalesTableTag(SalesTable table, int version)
{
    std::string tag = SalesTableAt(table).tagStem;
    // "ECLI00" at version 4 gives "ECLI004" followed by a zero byte.
    tag += static_cast<char>('0' + version);
    tag += '\0';
    return tag;
}

int SalesTableVersion(std::string_view file, SalesTable table)
{
    if (file.size() < static_cast<std::size_t>(kSalesTagSize))
        return 0;
    // The first kSalesTagSize bytes are compared with each version's tag in turn; a short file or
    // no match gives 0.
    for (int version = 1; version <= kSalesTableLastVersion; ++version)
        if (file.substr(0, kSalesTagSize) == SalesTableTag(table, version))
            return version;
    return 0;
}

int SalesRecordSize(SalesTable table, int version)
{
    const int index = static_cast<int>(table);
    // Returns 0 for an invalid version or table, which makes SalesRecordCount return 0.
    if (version < 1 || version > kSalesTableLastVersion || index < 0 || index >= kSalesTableCount)
        return 0;
    return kTables[index].recordSize[version];
}

std::size_t SalesRecordCount(std::string_view file, SalesTable table, int version)
{
    const int size = SalesRecordSize(table, version);
    if (size == 0 || file.size() < static_cast<std::size_t>(kSalesTagSize))
        return 0;
    // A version 4 clients file with 1432 bytes after the tag holds 1432 / 716 = 2 records.
    return (file.size() - kSalesTagSize) / static_cast<std::size_t>(size);
}

bool SalesTableIsCut(std::string_view file, SalesTable table)
{
    const int version = SalesTableVersion(file, table);
    if (version == 0)
        return false;
    // 1000 bytes after a version 4 clients tag leave 1000 % 716 = 284, so the file is cut; an
    // unrecognized file is never reported as cut.
    return (file.size() - kSalesTagSize) % static_cast<std::size_t>(SalesRecordSize(table, version)) != 0;
}

bool DecodeCodeEntries(std::string_view file, SalesTable table, std::vector<SalesCodeEntry>& out)
{
    // Each decoder binds FieldReader to its record's layout template; table says which label
    // table's tag is expected.
    return Decode(file, table, out, [](FieldReader& io, SalesCodeEntry& e, int v) { CodeEntryFields(io, e, v); });
}

bool DecodeClients(std::string_view file, std::vector<SalesClientRecord>& out)
{
    return Decode(file, SalesTable::Clients, out,
                  [](FieldReader& io, SalesClientRecord& c, int v) { ClientFields(io, c, v); });
}

bool DecodeSales(std::string_view file, std::vector<SaleRecord>& out)
{
    return Decode(file, SalesTable::Sales, out, [](FieldReader& io, SaleRecord& s, int v) { SaleFields(io, s, v); });
}

bool DecodeActions(std::string_view file, std::vector<ActionRecord>& out)
{
    return Decode(file, SalesTable::Actions, out,
                  [](FieldReader& io, ActionRecord& a, int v) { ActionFields(io, a, v); });
}

// The encoders bind the same layouts to FieldWriter, so a field moved in a template moves for
// reading and writing alike.
std::string EncodeCodeEntries(const std::vector<SalesCodeEntry>& rows, SalesTable table, int version)
{
    return Encode(rows, table, version,
                  [](FieldWriter& io, const SalesCodeEntry& e, int v) { CodeEntryFields(io, e, v); });
}

std::string EncodeClients(const std::vector<SalesClientRecord>& rows, int version)
{
    return Encode(rows, SalesTable::Clients, version,
                  [](FieldWriter& io, const SalesClientRecord& c, int v) { ClientFields(io, c, v); });
}

std::string EncodeSales(const std::vector<SaleRecord>& rows, int version)
{
    return Encode(rows, SalesTable::Sales, version,
                  [](FieldWriter& io, const SaleRecord& s, int v) { SaleFields(io, s, v); });
}

// In version 1, actions are written with only the first word of each code.
std::string EncodeActions(const std::vector<ActionRecord>& rows, int version)
{
    return Encode(rows, SalesTable::Actions, version,
                  [](FieldWriter& io, const ActionRecord& a, int v) { ActionFields(io, a, v); });
}
