// Inside the metadata worker (FileInfoThread.cpp): what NoteNewLoad records of each load, and
// the write that only the latest load may make. Not for the rest of the program, which
// starts the worker through FileInfoThread.h.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win32/user.h"

// What NoteNewLoad recorded for one load.
struct LoadTicket {
    CString path;
    HWND mainWnd = nullptr;
    HWND sink = nullptr;      // the GUI thread's window that carries out the writes
    unsigned generation = 0;  // 0: no load recorded yet
};

// A copy of the latest load's ticket (any thread).
LoadTicket LatestLoad();

// SetDlgItemText(load.mainWnd, id, text), carried out on the GUI thread the next time it
// retrieves messages, and only if `load` is still the latest load at that moment; the
// calling thread waits for it. FALSE when nothing was written (a later load, or the window
// or the program has ended).
BOOL WriteLoadField(const LoadTicket& load, int id, const char* text);
