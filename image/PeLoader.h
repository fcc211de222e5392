// The load of a file into the image state, without any window: the command-line tool calls
// it directly; the main window calls LoadPeFile, which shows the failure in a message box.
#pragma once

#include "platform/mfc/cstring.h"

struct PeLoadResult {
    bool ok = false;
    CString failure;  // one of the four fixed failure texts when !ok
};

// Opens and maps the file, tests "MZ" and replaces the image state; on failure the image
// state is exactly as it was.
PeLoadResult LoadPeImage(const char* path);

// As above, and shows a failure's text with AfxMessageBox. TRUE on success.
BOOL LoadPeFile(const char* path);
