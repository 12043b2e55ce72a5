#include "shell/view/TibravelDoc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTibravelDoc, wxDocument);

bool CTibravelDoc::OpenContactBase(const std::string& path)
{
    return path.empty();
}
