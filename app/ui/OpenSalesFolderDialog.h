#pragma once
// "Ouvrir un dossier Brumoz de gestion commerciale" (template 151): the
// partner's company folders in a sorted drop-down list, "Parcourir..." for
// a folder elsewhere, "OK" and "Annuler". The listing rules and the result
// live in COpenSalesFolderModel; this is its window.
#include <string>

#include <wx/dialog.h>

#include "sources/salesfolder/OpenSalesFolderModel.h"

class CSkinStatic;
class wxChoice;

class COpenSalesFolderDialog : public wxDialog {
public:
    static constexpr int kFolderListId = 1064;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kBrowseId = 3;

    COpenSalesFolderDialog(wxWindow* parent, const std::string& productKey, const std::string& programFolder);

    COpenSalesFolderModel& Model() { return m_model; }
    wxChoice* FolderList() const { return m_list; }
    CSkinStatic* OkButton() const { return m_ok; }

    // What "OK" does before the dialog ends: the selected folder taken.
    bool AcceptSelection();
    // What an accepted browse does before the dialog ends; a folder without
    // the exchange tables is refused with a message, the dialog kept.
    bool AcceptBrowsed(const std::string& folder);
    // After OK: the path to open and the folder's name.
    std::string PathToOpen() const { return m_model.GetPathToOpen(); }
    std::string NameToOpen() const { return m_model.GetTitleToOpen(); }

private:
    void OnBrowse();

    COpenSalesFolderModel m_model;
    wxChoice* m_list = nullptr;
    CSkinStatic* m_ok = nullptr;
    CSkinStatic* m_cancel = nullptr;
};
