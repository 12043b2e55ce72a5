#pragma once
// What the document needs of the main window for its contact-base
// commands: the file to load (after the load dialog), the locating pass's
// window side and the geocoder, where the loaded base goes, and the title.
#include <filesystem>
#include <string>

class CContactBase;
struct BaseFileProblem;
class IAddressLocator;
class ILocatingUi;
class CMessageSink;

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;
    // The load dialog, then the open dialog: false when either is cancelled.
    virtual bool ChooseContactBaseFile(std::string& path) = 0;
    // The save dialog of the CSV export: false when cancelled.
    virtual bool ChooseCsvExportFile(std::string& path) = 0;
    // Tells the user that the export file could not be written (error: the
    // errno of the failure).
    virtual void ReportExportFailure(const std::string& path, int error) = 0;
    // Tells the user why path gave no contact base, in one message naming it.
    virtual void ReportContactBaseProblem(const std::string& path, const BaseFileProblem& problem) = 0;
    // After a base was loaded from path: when no map is loaded (none was
    // found at start-up), tells the user that its companies cannot be
    // placed until a map is chosen.
    virtual void NoteUnplacedBase(const std::string& path) = 0;
    virtual ILocatingUi& LocatingUi() = 0;
    virtual IAddressLocator& AddressLocator() = 0;
    // The base handed to the frame and its pages (null: none loaded).
    virtual void SetContactBase(CContactBase* base) = 0;
    // "%s - %s" with the file name, "%s - Vide" for an empty one.
    virtual void SetDocumentTitle(const std::string& fileName) = 0;
    virtual bool IsDirectoryEdition() const = 0;
    // Where the geocoding caches live.
    virtual std::filesystem::path CacheFolder() const = 0;
};
