#pragma once
// What the "Ouvrir un dossier Brumoz de gestion commerciale" dialog decides,
// without a window: the partner's folders root from its read-only machine
// settings, the company folders listed under it (those holding a file of one
// of the `Extension` patterns), the selection, the browse start folder and
// how a browsed folder is named, and the path and title the document opens.
#include <memory>
#include <string>
#include <vector>

#include "platform/settings/SettingsStore.h"

class COpenSalesFolderModel {
public:
    // productKey names the company folders' sub-folder and the program's
    // settings key; programFolder holds "Exemples".
    COpenSalesFolderModel(std::shared_ptr<tvsettings::SettingsStore> store, std::string productKey,
                          std::string programFolder);

    // OnInitDialog: reads the root and the patterns and lists the folders.
    // Without the partner's root the demo folders of the program folder
    // (Exemples/Demo/<product key>) are listed, when they are there.
    void Init();

    const std::string& GetFoldersRoot() const { return m_root; }
    const std::vector<std::string>& GetFolderNames() const { return m_names; }
    int GetSelectedIndex() const { return m_selected; }
    void Select(int index);
    bool IsListEnabled() const { return !m_names.empty(); }
    bool IsOkEnabled() const { return !m_names.empty(); }

    // "OK": the folder name becomes the selected entry's.
    bool OnOK();

    // "Parcourir...": where the folder browser starts, and its texts.
    std::string GetBrowseStartFolder() const;
    std::string GetBrowseCaption() const;
    std::string GetBrowseInstruction() const;
    // The user accepted a folder in the browser: it is remembered for the
    // next browse and becomes the root; its name is the company folder's
    // (the parent's when the chosen folder is the product-key folder). A
    // company folder chosen in place of its product-key folder opens the
    // latter. A folder that lacks exchange tables is refused (false): the
    // dialog stays as it was and says so (GetRefusalMessage).
    bool OnBrowseAccepted(const std::string& chosen);
    // Why the last browsed folder was refused; shownFolder is its path as
    // the user reads it (Windows-1252).
    std::string GetRefusalMessage(const std::string& shownFolder) const;

    const std::string& GetFolderName() const { return m_folderName; }
    bool IsBrowsed() const { return m_browsed; }
    // What the document opens after OK: the path and the title.
    std::string GetPathToOpen() const;
    const std::string& GetTitleToOpen() const { return m_folderName; }

    // The patterns tried on each entry: "*.egc", then those of `Extension`.
    const std::vector<std::string>& GetPatterns() const { return m_patterns; }

private:
    std::string ProgramSettingsKey() const;
    std::string DemoFoldersRoot() const;
    bool HoldsPatternFile(const std::string& folder) const;

    std::shared_ptr<tvsettings::SettingsStore> m_store;
    std::string m_productKey;
    std::string m_programFolder;
    std::string m_root;
    std::vector<std::string> m_patterns;
    std::vector<std::string> m_names;
    int m_selected = -1;
    std::string m_folderName;
    bool m_browsed = false;
    std::vector<std::string> m_missing; // tables the refused folder lacks
};

// The exchange tables ("classif.ech" ...) that folder does not hold, in the
// order the folder reads them.
std::vector<std::string> MissingSalesTables(const std::string& folder);

// The name the dialog gives a browsed folder: its last component, or its
// parent's when that component is the product key (ASCII case folded),
// without its extension.
std::string BrowsedFolderName(const std::string& chosen, const std::string& productKey);
