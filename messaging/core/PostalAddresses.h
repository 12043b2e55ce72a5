#pragma once
// Letter address lists (PostalAddressList): addresses separated by "$",
// each of seven fields separated by "|": attention, name, address lines 1
// to 3, post code, town.
#include <array>
#include <string>
#include <vector>

using PostalAddressFields = std::array<std::string, 7>;

// The seven fields of one address text; missing ones empty.
PostalAddressFields SplitPostalAddress(const std::string& address);
// Post code, town and first line filled, and name or attention line filled.
bool IsCompletePostalAddress(const PostalAddressFields& fields);
// The complete addresses, in list order.
std::vector<std::string> CompletePostalAddresses(const std::string& addresses);
int CountPostalAddresses(const std::string& addresses);
// The whole text of complete address k; false when k < 0 or there is none.
bool GetPostalAddress(const std::string& addresses, std::string& address, int k);

// Appends one address to a list, "$" before it when the list is not empty.
// A "|" or "$" inside a field would shift or split the list: each becomes a
// blank.
void AppendPostalAddress(std::string& addresses, const PostalAddressFields& fields);

// The six tagged lines of letter k in the mail to the postal gateway.
std::string LetterBodyLines(const PostalAddressFields& fields, int k);
