/*
 * Decides the state of the open-sales-folder dialog. Init finds the folders root (two partner
 * machine values, then the demo folder), builds the pattern list from the program's Extension
 * setting, and lists the sub-folders holding a matching file. Select and OnOK pick a listed name.
 * OnBrowseAccepted stores the browsed path under RepRech and checks its exchange tables. m_browsed
 * then decides whether GetPathToOpen returns the browsed root or joins root, name and product key.
 */
#include "sources/salesfolder/OpenSalesFolderModel.h"

#include <algorithm>
#include <filesystem>

#include "mapengine/foundation/FileList.h"
#include "mapengine/foundation/RegistrySettings.h"
#include "mapengine/foundation/TextHelpers.h"
#include "sources/salesfolder/SalesFolderFiles.h"
#include "sources/salesfolder/SalesTableCodec.h"

namespace {

const char* const kPartnerSettingsKey = "SOFTWARE\\Brumoz\\Common\\Settings";
const char* const kPartnerKey = "SOFTWARE\\Brumoz\\Common";

// A partner value is only read: a missing one (or a number) is empty.
std::string ReadPartnerValue(const tvsettings::SettingsStore& store, const char* key, const char* name)
{
    const auto value = store.GetValue(tvsettings::Root::LocalMachine, key, name);
    // A missing or non-string value gives an empty text, which makes Init try its next source.
    return value && value->type == tvsettings::ValueType::String ? value->text : std::string();
}

std::string WithoutExtension(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    // A leading dot keeps the name whole: ".egc" stays ".egc", while "Alpha.v2" becomes "Alpha".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

std::string BrowsedFolderName(const std::string& chosen, const std::string& productKey)
{
    std::string name = LastComponent(chosen);
    if (!productKey.empty() && EqualsNoCase(name, productKey)) {
        // Skipping trailing separators first means a chosen path ending in "/" still cuts before
        // its last component; with no separator at all the name is empty.
        const std::size_t end = chosen.find_last_not_of("/\\");
        const std::size_t cut = chosen.find_last_of("/\\", end);
        name = cut == std::string::npos ? std::string() : LastComponent(chosen.substr(0, cut));
    }
    return WithoutExtension(name);
}

COpenSalesFolderModel::COpenSalesFolderModel(std::shared_ptr<tvsettings::SettingsStore> store,
                                             std::string productKey, std::string programFolder)
    : m_store(std::move(store)), m_productKey(std::move(productKey)), m_programFolder(std::move(programFolder))
{
}

std::string COpenSalesFolderModel::ProgramSettingsKey() const
{
    return "SOFTWARE\\Dravelin\\" + m_productKey + "\\Settings";
}

void COpenSalesFolderModel::Init()
{
    m_names.clear();
    m_selected = -1;
    m_root = ReadPartnerValue(*m_store, kPartnerSettingsKey, "FoldersBase");
    if (m_root.empty())
        m_root = ReadPartnerValue(*m_store, kPartnerKey, "Dossier");
    std::error_code ec;
    // The demo root is used only when it exists as a directory; the error_code overload reports
    // failure as false instead of throwing.
    if (m_root.empty() && std::filesystem::is_directory(DemoFoldersRoot(), ec))
        m_root = DemoFoldersRoot();
    CRegistrySettings settings(m_store);
    settings.SetKey(HKEY_LOCAL_MACHINE, ProgramSettingsKey().c_str());
    const std::string extension = settings.GetString(nullptr, "Extension", "*.egc;");
    m_patterns = {"*.egc"};
    // The "<=" keeps the empty piece after a trailing ";": with the default "*.egc;" the patterns
    // become "*.egc", "*.egc" and "".
    for (std::size_t start = 0; start <= extension.size();) {
        const std::size_t cut = std::min(extension.find(';', start), extension.size());
        m_patterns.push_back(extension.substr(start, cut - start));
        start = cut + 1;
    }
    if (m_root.empty())
        return;
    m_root = MakeFolderPath(m_root);
    CFileList entries;
    entries.ListFolders(m_root.c_str());
    for (int i = 0; i < entries.GetCount(); ++i)
        if (HoldsPatternFile(entries.GetAt(i)))
            m_names.push_back(LastComponent(entries.GetAt(i)));
    // Names are compared case-folded over the longer length, so the list order ignores letter
    // case.
    std::sort(m_names.begin(), m_names.end(), [](const std::string& a, const std::string& b) {
        return CompareTextFolded(a.c_str(), b.c_str(), static_cast<int>(std::max(a.size(), b.size()))) < 0;
    });
    if (!m_names.empty())
        m_selected = 0;
}

bool COpenSalesFolderModel::HoldsPatternFile(const std::string& folder) const
{
    for (const std::string& pattern : m_patterns) {
        // substr(2) drops the first two characters ("egc" from "*.egc"), so any shorter pattern,
        // such as the empty one, is skipped.
        if (pattern.size() < 2)
            continue;
        CFileList files;
        if (files.ListFiles(folder.c_str(), pattern.substr(2).c_str()) && files.GetCount() > 0)
            return true;
    }
    return false;
}

void COpenSalesFolderModel::Select(int index)
{
    // -1 clears the selection; any other out-of-range index leaves it unchanged.
    if (index >= -1 && index < static_cast<int>(m_names.size()))
        m_selected = index;
}

bool COpenSalesFolderModel::OnOK()
{
    // Without a valid selection the folder name and the browsed flag keep their earlier values.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_names.size()))
        return false;
    m_folderName = m_names[static_cast<std::size_t>(m_selected)];
    m_browsed = false;
    return true;
}

std::string COpenSalesFolderModel::GetBrowseStartFolder() const
{
    CRegistrySettings settings(m_store);
    settings.SetKey(HKEY_CURRENT_USER, ("Software\\Dravelin\\" + m_productKey + "\\Settings").c_str());
    const std::string last = settings.GetString(nullptr, "RepRech", "");
    if (!last.empty())
        return last;
    return DemoFoldersRoot();
}

std::string COpenSalesFolderModel::DemoFoldersRoot() const
{
    return MakeFolderPath(m_programFolder + "/Exemples/Demo/" + m_productKey);
}

std::string COpenSalesFolderModel::GetBrowseCaption() const
{
    return "Rechercher un dossier " + m_productKey;
}

std::string COpenSalesFolderModel::GetBrowseInstruction() const
{
    return "Le r\xE9pertoire " + m_productKey +
           " s\xE9lectionn\xE9 doit contenir les fichiers g\xE9n\xE9r\xE9s par les applications Brumoz.";
}

std::vector<std::string> MissingSalesTables(const std::string& folder)
{
    std::vector<std::string> missing;
    for (int i = 0; i < kSalesTableCount; ++i) {
        const char* name = SalesTableAt(i).fileName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(FindEntryNoCase(folder, name), ec))
            missing.push_back(name);
    }
    return missing;
}

bool COpenSalesFolderModel::OnBrowseAccepted(const std::string& chosen)
{
    CRegistrySettings settings(m_store);
    settings.SetKey(HKEY_CURRENT_USER, ("Software\\Dravelin\\" + m_productKey + "\\Settings").c_str());
    // The path is stored before the check, so even a refused folder becomes the next browse start.
    settings.SetString(nullptr, "RepRech", chosen.c_str());
    std::string root = MakeFolderPath(chosen);
    // When the chosen folder is not the product-key folder, a product-key sub-folder inside it
    // becomes the root, if one exists.
    if (!EqualsNoCase(LastComponent(chosen), m_productKey)) {
        const std::string inner = FindEntryNoCase(root, m_productKey);
        std::error_code ec;
        if (std::filesystem::is_directory(inner, ec))
            root = MakeFolderPath(inner);
    }
    // Opening such a folder could only fail after the dialog has gone.
    m_missing = MissingSalesTables(root);
    if (!m_missing.empty())
        return false;
    m_root = root;
    m_folderName = BrowsedFolderName(chosen, m_productKey);
    m_browsed = true;
    return true;
}

std::string COpenSalesFolderModel::GetRefusalMessage(const std::string& shownFolder) const
{
    std::string names;
    for (const std::string& name : m_missing)
        names += (names.empty() ? "" : ", ") + name;
    return "Le dossier " + shownFolder + " ne contient pas de gestion commerciale (fichiers d'\xE9" "changes manquants : " +
           names + ").";
}

std::string COpenSalesFolderModel::GetPathToOpen() const
{
    if (m_browsed)
        return m_root;
    return FindEntryNoCase(m_root + m_folderName, m_productKey);
}
