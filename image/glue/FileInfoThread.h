// The metadata worker of the main window: after each load it writes the creation date and
// the file version (image/FileInfo.h) into the main window's edits 1011 and 1008.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win32/user.h"

// Called by the browse command on the GUI thread after each successful load, before it
// starts the worker: records the path, the main window (through g_pMainDlg) and a new load
// generation. A worker writes only while its load is still the latest one.
void NoteNewLoad(const char* path);

// The worker's thread function: writes the creation date into edit 1011, then the file
// version into edit 1008, of the main window, for the load that NoteNewLoad recorded last
// when it started. Its parameter is not used; it returns 1.
UINT FileInfoThreadProc(LPVOID param);
