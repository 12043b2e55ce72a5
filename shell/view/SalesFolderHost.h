#pragma once
// What the document needs of the main window for its sales-folder commands:
// the folder to open (the open-folder dialog) or the CSV file to import,
// the locating pass's services, where the open folder goes, and which
// side-panel page is current.
#include <string>

#include "sources/salesfolder/SalesFolder.h"

class ISalesFolderHost {
public:
    virtual ~ISalesFolderHost() = default;
    // The open-folder dialog: the path to open and the folder's name; false
    // when it was cancelled.
    virtual bool ChooseSalesFolder(std::string& path, std::string& name) = 0;
    // The open-file dialog of the CSV import, starting in startFolder.
    virtual bool ChooseSalesCsvFile(const std::string& startFolder, std::string& path) = 0;
    // The geocoder, the clients' cache, the locator and the progress dialog.
    virtual SalesFolderServices SalesServices() = 0;
    // The open folder handed to the frame, its pages and views (null: none).
    virtual void SetSalesFolder(CSalesFolder* folder) = 0;
    // The index of the side-panel page shown (2 is the Repérage page).
    virtual int CurrentSidePage() const = 0;
    // The program folder (holds "Exemples").
    virtual std::string ProgramFolder() const = 0;
    virtual std::string ProductKey() const = 0;
    virtual void ShowSalesMessage(const std::string& text) = 0;
};
