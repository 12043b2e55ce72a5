#pragma once
// What the map view needs of the window that holds it: where its window
// goes, the engine settings, the application's services, the current tool,
// the scale list and the side panel, and to be told when it becomes active.
#include <string>

class wxRect;
class wxWindow;
class CAppUiServices;
class CGeocoder;
class CMapSettings;
class ILocatingUi;
class CTibravelView;

class IViewHost {
public:
    virtual ~IViewHost() = default;
    virtual wxWindow* MapParent() = 0;
    virtual void AttachMapWindow(wxWindow* window) = 0;
    virtual CMapSettings& EngineSettings() = 0;
    virtual void SetActiveView(CTibravelView* view) = 0;

    // Map view: the frame keeps the tool (0 hand, 1 zoom) and the scale list.
    virtual CAppUiServices& UiServices() = 0;
    virtual int CurrentTool() const = 0;
    virtual void SetCurrentTool(int tool) = 0;
    // Shows the visible map's width (metres) in entry 0 of the scale list.
    virtual void ShowMapWidth(float metres) = 0;
    // Binds the map options page to the view, shows the pane and selects
    // the page.
    virtual void ShowMapOptions(CTibravelView* view) = 0;
    // Shows the "Outils" pane and selects page n of the side panel.
    virtual void ShowSidePage(int page) = 0;
    // A message box with OK and the application's title.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual bool IsDirectoryEdition() const = 0;
    // The drawing settings dialog's pixel probe at a point of the map rectangle.
    virtual void ShowPixelInfo(int x, int y, const wxRect& mapRect) = 0;
    // The application's geocoder, which the view wires to its engine's
    // layers; null where there is none.
    virtual CGeocoder* Geocoder() { return nullptr; }
    // The view has wired the address database's countries into the
    // geocoder: what lists them is filled again.
    virtual void AddressDatabaseChanged() {}
    // Where the view's long work (the picture printed or copied) waits with
    // its window and "Annuler"; null runs it at once.
    virtual ILocatingUi* WorkUi() { return nullptr; }
};
