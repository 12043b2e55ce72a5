// The program's entry: the application object of the edition this program
// is built for.
#include "app/ui/TibravelApp.h"

wxIMPLEMENT_APP(CTibravelApp);
