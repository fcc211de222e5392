// The load of a file into the image state, without any window: the command-line tool calls
// it directly; the main window calls LoadPeFile (image/glue/), which shows the failure in a
// message box.
#pragma once

#include <string>

#include "image/FileView.h"
#include "platform/mfc/cstring.h"

struct PeLoadResult {
    bool ok = false;
    CString failure;     // one of the four fixed failure texts when !ok
    std::string reason;  // and why, in the system's words ("No such file or directory"), in UTF-8
};

// Opens the file by its path (a link is followed), then loads it as LoadPeImageFromFile does.
PeLoadResult LoadPeImage(const char* path);
// Maps a file already open for reading, tests "MZ" and replaces the image state; on failure
// the image state is exactly as it was. INVALID_HANDLE_VALUE (an open that failed, errno and
// GetLastError telling why) fails as the open. The handle stays the caller's.
PeLoadResult LoadPeImageFromFile(HANDLE file);

// The load from the bytes of a whole file already in memory: false, and the image state
// untouched, unless they begin with "MZ"; otherwise the image state now refers to `view`
// (which it unmaps when a later load replaces it, if it is a mapped view).
bool LoadImageFromView(const FileView& view);
