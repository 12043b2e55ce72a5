// Any bytes as a card file: read into records, written back with every
// field rewritten, read again. The rewrite must keep every card and be
// stable when done twice.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sources/addressbook/VCardContact.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = VCardFileText(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<VCard> cards = ParseVCards(text);
    for (VCard& card : cards) {
        ContactRecord contact;
        VCardToContact(card, contact);
        // Every field edited: the writer rebuilds each property it knows.
        SetContactField(contact.office.street, (std::string(contact.office.street) + "=").c_str());
        SetContactField(contact.email, (std::string(contact.email) + "x").c_str());
        ContactToVCard(contact, card);
    }
    const std::string written = WriteVCards(cards);
    const std::vector<VCard> again = ParseVCards(written);
    if (again.size() != cards.size() || WriteVCards(again) != written)
        std::abort();
    return 0;
}
