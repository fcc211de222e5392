// The shell's file drops: a window that accepts files (WS_EX_ACCEPTFILES, set by
// DragAcceptFiles) is posted WM_DROPFILES when files are dropped on it or on one of its child
// windows; wParam is the HDROP, which the window reads with DragQueryFileA and frees with
// DragFinish.
#pragma once

#include "platform/win32/wintypes.h"

struct HDROP__ {
    int unused;
};
typedef struct HDROP__* HDROP;

#define WS_EX_ACCEPTFILES 0x00000010L
#define WM_DROPFILES 0x0233

void DragAcceptFiles(HWND hWnd, BOOL accept);
// Index 0xFFFFFFFF: the number of files. With no buffer: the length of the file's path, in
// bytes without the terminating zero. Otherwise copies the path, cut to fit `size` bytes with
// its zero, and returns the bytes copied without the zero. 0 for an index past the last file
// or a handle that is not a live drop. Paths are in the program's code page.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
void DragFinish(HDROP drop);
