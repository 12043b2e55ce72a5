#pragma once
// One company of a contact base, as the program holds it in memory. The
// 984-byte form of the files is made and read field by field by the codec
// (ContactBaseCodec.h); this type is never written or read as it stands,
// since it holds a run-time handle.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Asks ContactBaseRecord's constructor to leave the fields unset, for a
// reader that writes every one of them next (a .qvt decoded on all cores:
// zeroing 100 MB first, on one core, costs more than the decoding).
struct ContactRecordUnset {};

struct ContactBaseRecord {
    // Every field zero (texts empty, no tree item).
    ContactBaseRecord() { std::memset(static_cast<void*>(this), 0, sizeof *this); }
    explicit ContactBaseRecord(ContactRecordUnset) {}

    char siret[16];
    char name[64];
    char tradeName[64];
    char legalForm[64];
    char capital[24];
    char creationDate[16];
    char manager[64];
    char addressComplement[64];
    char address[64];
    char postBox[24];
    char postCode[24];
    char town[64];
    char country[64];
    char phone[24];
    char fax[24];
    char mobile[24];
    char email[64];
    char nafCode[16];
    char nafLabel[128];
    char staff[32];
    char turnover[32];
    uint8_t level;      // precision level 0-6 of the last locating
    uint8_t status;     // town look-up status 0-4 of the last locating
    uint8_t shown;      // the marker is drawn
    void* treeItem; // the contacts panel's tree item (run-time only)
    float x;
    float y;
};

// The 21 text fields, in file order.
enum ContactField {
    kFieldSiret,
    kFieldName,
    kFieldTradeName,
    kFieldLegalForm,
    kFieldCapital,
    kFieldCreationDate,
    kFieldManager,
    kFieldAddressComplement,
    kFieldAddress,
    kFieldPostBox,
    kFieldPostCode,
    kFieldTown,
    kFieldCountry,
    kFieldPhone,
    kFieldFax,
    kFieldMobile,
    kFieldEmail,
    kFieldNafCode,
    kFieldNafLabel,
    kFieldStaff,
    kFieldTurnover,
    kContactFieldCount
};

struct ContactFieldInfo {
    int fileOffset;           // in the 984-byte record
    int width;                // slot width; texts hold at most width - 1 characters
    std::size_t memberOffset; // in ContactBaseRecord
    const char* exportHeader; // column title of the CSV export
};

const ContactFieldInfo& ContactFieldAt(int field);

// The field's slot in the record (ContactFieldAt(field).width bytes).
char* ContactFieldText(ContactBaseRecord& record, int field);
const char* ContactFieldText(const ContactBaseRecord& record, int field);

// Copies text into the field, cut to the slot's width less one byte; the
// rest of the slot is zeroed.
void SetContactField(ContactBaseRecord& record, int field, const char* text, std::size_t length);
