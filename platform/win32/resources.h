// The program's resources: dialog templates, bitmaps and icons, registered by the program's
// resource module at start-up and found by id, as a module's resources are found on Windows.
#pragma once

#include <cstddef>

#include "platform/win32/wintypes.h"

// One control of an extended dialog template. Coordinates are dialog units.
struct DialogItemTemplate {
    int id;
    const char* className;  // "BUTTON", "STATIC", "EDIT", "LISTBOX", "SysListView32"
    const char* text;       // in the program's code page; ignored when textResource is set
    int x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    int textResource;  // a resource id given as the text ("#136" in a resource script), else 0
};

// An extended dialog template (DLGTEMPLATEEX with DS_SETFONT).
struct DialogTemplate {
    const char* caption;
    int x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    const char* fontFace;  // in the program's code page, e.g. "宋体" or "MS Shell Dlg"
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const DialogItemTemplate* items;
    size_t itemCount;
};

// A bitmap: the bytes of a .bmp file (BITMAPFILEHEADER onwards). An icon: the bytes of a
// .ico file.
struct BinaryResource {
    const unsigned char* data;
    size_t size;
};

void RegisterDialogResource(int id, const DialogTemplate* tmpl);
void RegisterBitmapResource(int id, BinaryResource bmp);
void RegisterIconResource(int id, BinaryResource ico);
// A string of a string table, in the program's code page; LoadStringA reads it.
void RegisterStringResource(int id, const char* text);

// Lookups by id (IS_INTRESOURCE names); nullptr or {nullptr, 0} when absent.
const DialogTemplate* FindDialogResource(int id);
BinaryResource FindBitmapResource(int id);
BinaryResource FindIconResource(int id);
const char* FindStringResource(int id);
// A string of the program's string table; 0 when there is none of that id. Declared here, beside
// the table it reads, and not with the windowing calls: the kernel side implements it.
int LoadStringA(HINSTANCE inst, UINT id, LPSTR buffer, int size);
