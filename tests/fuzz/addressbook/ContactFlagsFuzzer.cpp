// Any bytes as "SaveCtc.dat": the store reads what it takes, and what it
// writes reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sources/addressbook/ContactFlagStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CContactFlagStore store;
    store.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    ContactRecord contact;
    if (const ContactFlagRecord* first = store.GetRecord(0))
        std::memcpy(contact.id, first->id, sizeof contact.id);
    store.Lookup(contact);
    const std::string saved = store.SaveBytes();
    CContactFlagStore again;
    again.LoadBytes(saved);
    if (again.SaveBytes() != saved)
        std::abort();
    return 0;
}
