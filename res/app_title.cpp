// The program's title string: the name the framework gives the application, which titles its
// message boxes. The program file's name would do on Windows, where it is Korvane.exe; here
// the file is named in lower case, as programs are. Linked into the program alone: the test
// programs keep their file names as their names.
#include "platform/mfc/app.h"
#include "platform/win32/resources.h"

namespace {

const bool kRegistered = (RegisterStringResource(AFX_IDS_APP_TITLE, "Korvane"), true);

}  // namespace
