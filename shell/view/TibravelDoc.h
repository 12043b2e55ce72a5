#pragma once
// The document of the single-document window. It holds no sources yet: the
// contact base and the sales folder come with the data sources.
#include <string>

#include <wx/docview.h>

class CTibravelDoc : public wxDocument {
public:
    // Opens the contact base of the path; with an empty path it only closes
    // the open one. No contact base can be opened in this build.
    bool OpenContactBase(const std::string& path);
    bool IsModified() const override { return false; }

private:
    wxDECLARE_DYNAMIC_CLASS(CTibravelDoc);
};
