// The main window's load: the load of image/PeLoader.h, with its failure shown to the user.
#pragma once

#include "platform/win32/wintypes.h"

// Loads the file into the image state; on failure shows the failure's text with
// AfxMessageBox and leaves the image state as it was. TRUE on success.
BOOL LoadPeFile(const char* path);
