#pragma once
// What the map view needs of the window that holds it: where its window
// goes, the engine settings, and to be told when it becomes active.
class wxWindow;
class CMapSettings;
class CTibravelView;

class IViewHost {
public:
    virtual ~IViewHost() = default;
    virtual wxWindow* MapParent() = 0;
    virtual void AttachMapWindow(wxWindow* window) = 0;
    virtual CMapSettings& EngineSettings() = 0;
    virtual void SetActiveView(CTibravelView* view) = 0;
};
