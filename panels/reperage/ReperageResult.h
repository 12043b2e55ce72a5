#pragma once
// One entry found by a Repérage search: a sales client, one address block of
// an address-book contact, or a contact-base company, with its distance to
// the centre. Entries point into the records of their source and never own
// them; the text accessors hide which kind of record an entry holds.
#include <cstdint>

struct SalesClientRecord;
struct ContactRecord;
struct ContactAddress;
struct ContactBaseRecord;

// Source codes of the Repérage feature.
enum ReperageSource : int32_t {
    kReperageNone = -1,
    kReperageContacts = 0,
    kReperageCompanies = 1,
    kReperageClients = 2,
};

struct ReperageResult {
    SalesClientRecord* client = nullptr;
    ContactRecord* contact = nullptr;
    uint8_t officeAddress = 0;
    uint8_t homeAddress = 0;
    ContactBaseRecord* company = nullptr;
    uint8_t checked = 0;
    uint8_t status = 0; // geocoding status of the source record
    float distance = 0; // metres
    int32_t level = 0;  // precision level after promotion
    float x = 0;
    float y = 0;

    // Texts living in the referenced record, or a shared empty text. Kinds
    // are tested client, then contact, then company.
    const char* GetName() const;
    const char* GetTown() const;
    const char* GetAddress() const;
    const char* GetCountry() const;
    const char* GetEmail() const;
    const char* GetPhone() const;
    const char* GetMobile() const;
    const char* GetPostCode() const;
    const char* GetFax() const;
    const char* GetManager() const;
    const char* GetContactCompany() const;
    const char* GetNafCode() const;
    const char* GetAddressComplement() const;
    const char* GetPostBox() const;

    // The contact's block this entry stands for: office, else home, else null.
    const ContactAddress* Block() const;
};
