// Dialog 102, the main window: the path, the summary fields and the commands.
// Template order is the tab order; an edit's label is the one on its row, not always the
// control before it.
#include "res/dialog_template.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

using kv::res::Control;
using kv::res::kGroupBox;
using kv::res::kLabel;

// Describes the main window as constant data and registers it under its dialog id before main
// runs. The style sets below are shared by the entries of the item list, the template adds the
// frame, size and font, and the last constant passes the template's address to the registry. The
// edits start empty and are read-only, so the program has to fill them by control id. The path
// edit keeps its tab stop, so its text can still be selected and copied.
constexpr DWORD kPathField = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kField = kv::res::kCentredField;
// An ordinary push button, unlike the OK button of the detail views: no button in this window is
// marked as the default.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT;

const DialogItemTemplate kMainItems[] = {
    Control(-1, "BUTTON", kv::texts::kPathFrame, 17, 11, 268, 28, kGroupBox),
    Control(-1, "STATIC", kv::texts::kPathLabel, 30, 23, 22, 9, kLabel),
    Control(IDC_PATH, "EDIT", "", 54, 21, 207, 13, kPathField),
    Control(IDC_BROWSE, "BUTTON", "...", 263, 21, 16, 13, kButton, WS_EX_RTLREADING),
    Control(-1, "BUTTON", kv::texts::kBasicsFrame, 17, 44, 267, 90, kGroupBox),
    Control(-1, "STATIC", kv::texts::kEntryPointLabel, 25, 56, 49, 10, kLabel),
    Control(IDC_ENTRY_POINT, "EDIT", "", 81, 54, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kImageBaseLabel, 25, 69, 49, 10, kLabel),
    Control(IDC_IMAGE_BASE, "EDIT", "", 81, 67, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kCodeBaseLabel, 25, 82, 49, 10, kLabel),
    Control(IDC_CODE_BASE, "EDIT", "", 81, 80, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kDataBaseLabel, 25, 95, 49, 10, kLabel),
    Control(IDC_DATA_BASE, "EDIT", "", 81, 93, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kPeHeaderOffsetLabel, 25, 108, 49, 10, kLabel),
    Control(IDC_PE_HEADER_OFFSET, "EDIT", "", 81, 106, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kFileVersionLabel, 157, 55, 49, 10, kLabel),
    Control(IDC_OPTIONAL_HEADER_OFFSET, "EDIT", "", 81, 119, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kImageSizeLabel, 157, 68, 49, 10, kLabel),
    Control(IDC_FILE_VERSION, "EDIT", "", 214, 54, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kCodeSizeLabel, 157, 81, 49, 10, kLabel),
    Control(IDC_IMAGE_SIZE, "EDIT", "", 214, 67, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kCreationTimeLabel, 157, 94, 49, 10, kLabel),
    Control(IDC_CODE_SIZE, "EDIT", "", 214, 80, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kFileHeaderOffsetLabel, 157, 107, 49, 10, kLabel),
    Control(IDC_CREATION_TIME, "EDIT", "", 214, 93, 46, 12, kField),
    Control(-1, "BUTTON", kv::texts::kDosFrame, 17, 138, 122, 28, kGroupBox),
    Control(IDC_MORE_DOS, "BUTTON", "MORE", 106, 148, 29, 11, kButton),
    Control(-1, "STATIC", kv::texts::kPeOffsetLabel, 23, 149, 32, 8, kLabel),
    Control(IDC_FILE_HEADER_OFFSET, "EDIT", "", 214, 106, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kOptionalHeaderOffsetLabel, 25, 121, 49, 10, kLabel),
    Control(IDC_SECTION_TABLE_OFFSET, "EDIT", "", 214, 119, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kSectionTableOffsetLabel, 157, 120, 49, 10, kLabel),
    Control(IDC_PE_OFFSET, "EDIT", "", 56, 148, 46, 12, kField),
    Control(-1, "BUTTON", kv::texts::kFileHeaderFrame, 17, 171, 122, 28, kGroupBox),
    Control(IDC_MORE_FILE, "BUTTON", "MORE", 106, 181, 29, 11, kButton),
    Control(-1, "STATIC", kv::texts::kSectionCountLabel, 23, 183, 32, 8, kLabel),
    Control(IDC_SECTION_COUNT, "EDIT", "", 56, 181, 46, 12, kField),
    Control(-1, "BUTTON", kv::texts::kSectionsFrame, 17, 205, 122, 28, kGroupBox),
    Control(IDC_MORE_SECTIONS, "BUTTON", "MORE", 106, 215, 29, 11, kButton),
    Control(-1, "STATIC", kv::texts::kSectionBaseLabel, 23, 217, 32, 8, kLabel),
    Control(IDC_SECTION_BASE, "EDIT", "", 56, 215, 46, 12, kField),
    Control(-1, "BUTTON", kv::texts::kOptionalFrame, 146, 138, 138, 95, kGroupBox),
    Control(-1, "STATIC", kv::texts::kSubsystemLabel, 157, 154, 49, 10, kLabel),
    Control(IDC_SUBSYSTEM, "EDIT", "", 214, 152, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kCheckSumLabel, 157, 167, 49, 10, kLabel),
    Control(IDC_CHECKSUM, "EDIT", "", 214, 165, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kFileAlignmentLabel, 157, 180, 49, 10, kLabel),
    Control(IDC_FILE_ALIGNMENT, "EDIT", "", 214, 178, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kSectionAlignmentLabel, 157, 193, 49, 10, kLabel),
    Control(IDC_SECTION_ALIGNMENT, "EDIT", "", 214, 191, 46, 12, kField),
    Control(-1, "STATIC", kv::texts::kRvaCountLabel, 157, 206, 49, 10, kLabel),
    Control(-1, "STATIC", kv::texts::kOptionalDetailsLabel, 157, 219, 63, 10, kLabel),
    Control(IDC_MORE_OPTIONAL, "BUTTON", "MORE", 219, 217, 29, 11, kButton),
    Control(-1, "BUTTON", kv::texts::kImportsFrame, 19, 241, 54, 29, kGroupBox),
    Control(IDC_MORE_IMPORTS, "BUTTON", "MORE", 32, 253, 29, 11, kButton),
    Control(-1, "BUTTON", kv::texts::kExportsFrame, 84, 241, 54, 29, kGroupBox),
    Control(IDC_MORE_EXPORTS, "BUTTON", "MORE", 97, 253, 29, 11, kButton),
    Control(IDC_EXIT, "BUTTON", kv::texts::kExitButton, 248, 251, 36, 14, kButton),
    Control(IDC_RVA_COUNT, "EDIT", "", 214, 204, 46, 12, kField),
    Control(IDC_ABOUT, "BUTTON", "ABOUT", 170, 251, 53, 14, kButton),
};

const DialogTemplate kMainDialog{
    "Korvane",
    0,
    0,
    304,
    284,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | DS_SETFONT,
    WS_EX_APPWINDOW,
    kv::texts::kSongFace,
    9,
    0,
    0,
    DEFAULT_CHARSET,
    kMainItems,
    sizeof kMainItems / sizeof kMainItems[0],
};

// The call is made for its effect; the comma operator drops its result and stores true. The
// template above has static lifetime, so the address passed stays valid.
const bool kRegistered = (RegisterDialogResource(IDD_KORVANE_DIALOG, &kMainDialog), true);

}  // namespace
