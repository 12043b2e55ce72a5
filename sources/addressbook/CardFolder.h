#pragma once
// Where the address book's vCard files are: the user setting
// "DossierContacts" of the product's "Settings" section, created with its
// default, the desktop's contacts folder $XDG_DATA_HOME/contacts
// (~/.local/share/contacts when XDG_DATA_HOME is unset or not absolute).
#include <filesystem>

class CRegistrySettings;

std::filesystem::path DefaultCardFolder();
// settings: keyed on the product's user key.
std::filesystem::path CardFolderFromSettings(CRegistrySettings& settings);
