// What each window shows, as texts: pure functions of the image state. The dialogs copy
// these into their controls, korvane-dump prints them; neither formats anything itself.
#pragma once

#include <vector>

#include "platform/mfc/cstring.h"

struct EditText {
    int id;
    CString text;
};
using EditTexts = std::vector<EditText>;
using Row = std::vector<CString>;
using Rows = std::vector<Row>;

struct ColumnSpec {
    const char* title;
    int width;  // pixels
};

// ---- main window
// The 18 summary fields, in the order they are written.
EditTexts SummaryContent();
// The message of the "MORE" button's guard when it fails, or nullptr when it holds.
// pathEditEmpty: whether edit 1000 (the path) is empty, as the window reads it.
const char* GuardFailure(int buttonId, bool pathEditEmpty);
// The six "MORE" buttons, in template order.
extern const int kMoreButtonIds[6];

// ---- DOS header view: 19 edits, in the order they are written.
EditTexts DosHeaderContent();

// ---- file header view: 7 edits.
EditTexts FileHeaderContent();

// ---- optional header view: 30 edits and the 64 lines of the data-directory list.
struct OptionalHeaderContentData {
    EditTexts edits;
    std::vector<CString> directoryLines;
};
OptionalHeaderContentData OptionalHeaderContent();

// ---- section table view
extern const ColumnSpec kSectionColumns[6];
Rows SectionRows();

// ---- import table view
extern const ColumnSpec kImportDllColumns[6];
extern const ColumnSpec kImportFunctionColumns[3];
Rows ImportDllRows();
// The rows a click on DLL row `dllRow` shows.
Rows ImportFunctionRows(int dllRow);

// ---- export table view
extern const ColumnSpec kExportColumns[4];
struct ExportContentData {
    EditTexts edits;  // 1000 to 1009
    Rows rows;
};
ExportContentData ExportContent();
