#pragma once
// How an Outlook contact's fields become a ContactRecord. Outlook has no
// Linux build, so nothing reads Outlook here; the mapping stays for the
// records (ids, titles) and is checked on its own.
#include <string>

#include "sources/addressbook/ContactRecord.h"

// The text properties of one Outlook contact item, as read.
struct OutlookContactFields {
    std::string title, firstName, lastName, companyName;
    bool emailReadable = true;
    std::string email1Address, mobileTelephoneNumber;
    std::string mailingStreet, mailingPostalCode, mailingCity, mailingCountry;
    std::string businessStreet, businessPostalCode, businessCity, businessCountry;
    std::string businessTelephoneNumber, businessFaxNumber;
    std::string homeStreet, homePostalCode, homeCity, homeCountry;
    std::string homeTelephoneNumber, homeFaxNumber;
    std::string entryId;
};

// The display title: the title, else first name, one blank, last name.
std::string OutlookTitle(const std::string& title, const std::string& firstName, const std::string& lastName);
// The contact id of an EntryID: exactly 48 characters give six words read
// as hexadecimal from its 8-character groups and four zero words, and the
// id text; any other length leaves both empty. False then.
bool ContactIdFromEntryId(const std::string& entryId, ContactRecord& contact);
// Fills a zero-filled record from an item's fields, in the reader's order:
// the mailing address is the office unless a business street is given.
void FillContactFromOutlook(const OutlookContactFields& fields, ContactRecord& contact);
