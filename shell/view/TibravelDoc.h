#pragma once
// The document of the single-document window. It owns the contact base from
// start-up to the end (its constructor loads the base's geocoding cache),
// and carries the contact-base commands: load (32850), close (32851) and
// the "<base>" start-up argument. The sales folder comes with its own
// subsystem.
#include <memory>
#include <string>
#include <vector>

#include <wx/docview.h>

class CContactBase;
class CSalesFolder;
class IDocumentHost;
class ISalesFolderHost;
class CTibravelView;

class CTibravelDoc : public wxDocument {
public:
    CTibravelDoc();
    ~CTibravelDoc() override;

    bool OnNewDocument() override;
    bool IsModified() const override { return false; }

    // 32850: the load dialog and the open dialog, then the chosen file loaded.
    void OnLoadContactBase();
    // 32851: the base freed, null handed on, the empty title.
    void OnCloseContactBase();
    // Loads path in place of the loaded base; false only for an empty path,
    // which closes the loaded base (a failed load still gives true).
    bool OpenContactBase(const std::string& path);

    // 32869 (directory edition): the loaded base written as CSV to a file
    // chosen in the save dialog (TibravelDocExport.cpp).
    void OnExportBaseToCsv();

    CContactBase* ContactBase() const { return m_base.get(); }
    bool IsBaseLoaded() const { return m_baseLoaded; }

    // The sales folder's commands (TibravelDocSales.cpp). 32779: the
    // open-folder dialog, then the chosen folder opened.
    void OnOpenSalesFolder();
    // 32780: the folder closed, the last-folder settings emptied.
    void OnCloseSalesFolder();
    // 32820: the folder of a chosen CSV file opened as a CSV set.
    void OnImportCsv();
    // Opens the folder at path (tables with a name, a CSV set without) in
    // place of the open one; reports a failure, naming the table and the
    // reason, when report is set and the reader did not. A failure leaves
    // the open folder open.
    bool OpenSalesFolder(const std::string& path, const std::string& name, bool report);
    CSalesFolder* SalesFolder() const { return m_folder.get(); }
    bool IsFolderOpen() const { return m_folderOpen; }

private:
    IDocumentHost* Host() const;
    // Reads path; a file that gives no base is reported and the loaded base
    // stays. Otherwise the file's base replaces it, is located, handed on
    // and named in the title; "Annuler" during the pass leaves the loaded
    // base as it was.
    void LoadContactBase(const std::string& path);
    void HandOn(CContactBase* base);
    // After a load that gave no base: the one loaded before (if any) handed
    // on again, with its title.
    void GiveBaseBack(bool hadBase);

    std::unique_ptr<CContactBase> m_base;
    bool m_baseLoaded = false;
    std::string m_basePath; // of the loaded base, for its title
    ISalesFolderHost* SalesHost() const;
    void HandOnFolder(CSalesFolder* folder);
    // The document's map views.
    std::vector<CTibravelView*> MapViews() const;
    std::unique_ptr<CSalesFolder> m_folder;
    bool m_folderOpen = false;
    std::string m_folderPath, m_folderName; // of the open folder

    wxDECLARE_DYNAMIC_CLASS(CTibravelDoc);
};
