/*
 * Text accessors for a located result that may carry a sales client, an address-book contact or a
 * base company. Each text comes from the first of these that is set. A contact's address fields
 * come from the block Block picks, and a field a source lacks returns the empty text instead of
 * falling through. One macro generates every accessor, so they all share that order.
 */
#include "panels/reperage/ReperageResult.h"

#include "sources/addressbook/ContactRecord.h"
#include "sources/contactbase/ContactBaseRecord.h"
#include "sources/salesfolder/SalesRecords.h"

namespace {

// Static empty text, so the pointer returned when no source has the field stays valid.
const char kEmpty[] = "";

} // namespace

// The office address wins when both flags are set. A contact with neither flag gives no block, and
// its block fields then fall through to the company.
const ContactAddress* ReperageResult::Block() const
{
    if (!contact)
        return nullptr;
    if (officeAddress)
        return &contact->office;
    if (homeAddress)
        return &contact->home;
    return nullptr;
}

// Each accessor: the client's field, else the contact's (or its block's),
// else the company's, else the empty text. A contact entry with neither
// block flag counts as no contact for block fields.
#define REPERAGE_TEXT(Name, clientField, contactExpr, companyField)                                                   \
    const char* ReperageResult::Name() const                                                                         \
    {                                                                                                                \
        if (client)                                                                                                  \
            return clientField;                                                                                      \
        if (const char* t = contactExpr)                                                                             \
            return t;                                                                                                \
        if (company)                                                                                                 \
            return companyField;                                                                                     \
        return kEmpty;                                                                                               \
    }

// Null when there is no contact or no block, which lets the accessor go on to the company.
#define BLOCK_FIELD(f) (Block() ? Block()->f : nullptr)
#define CONTACT_FIELD(f) (contact ? contact->f : nullptr)

// A contact result gives the empty text for manager, NAF code, complement and post box instead of
// the company's. A client's fax and a client's or company's contact company are empty too.
REPERAGE_TEXT(GetName, client->name, CONTACT_FIELD(lastName), company->name)
REPERAGE_TEXT(GetTown, client->town, BLOCK_FIELD(town), company->town)
REPERAGE_TEXT(GetAddress, client->address, BLOCK_FIELD(street), company->address)
REPERAGE_TEXT(GetCountry, client->country, BLOCK_FIELD(country), company->country)
REPERAGE_TEXT(GetEmail, client->email, CONTACT_FIELD(email), company->email)
REPERAGE_TEXT(GetPhone, client->fixedPhone, BLOCK_FIELD(phone), company->phone)
REPERAGE_TEXT(GetMobile, client->mobilePhone, CONTACT_FIELD(mobile), company->mobile)
REPERAGE_TEXT(GetPostCode, client->postCode, BLOCK_FIELD(postCode), company->postCode)
REPERAGE_TEXT(GetFax, kEmpty, BLOCK_FIELD(fax), company->fax)
REPERAGE_TEXT(GetManager, kEmpty, (contact ? kEmpty : nullptr), company->manager)
REPERAGE_TEXT(GetContactCompany, kEmpty, CONTACT_FIELD(company), kEmpty)
REPERAGE_TEXT(GetNafCode, kEmpty, (contact ? kEmpty : nullptr), company->nafCode)
REPERAGE_TEXT(GetAddressComplement, kEmpty, (contact ? kEmpty : nullptr), company->addressComplement)
REPERAGE_TEXT(GetPostBox, kEmpty, (contact ? kEmpty : nullptr), company->postBox)
