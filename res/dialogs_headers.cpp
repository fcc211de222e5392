// Dialogs 129, 130 and 132: the DOS header, the file header and the optional header, one
// read-only edit per field beside a label with the field's standard name.
#include "res/dialog_template.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

using kv::res::Control;
using kv::res::kCentredField;
using kv::res::kCentredLabel;
using kv::res::kGroupBox;
using kv::res::kLabel;
using kv::res::kLeftField;
using kv::res::kOkButton;
using kv::res::ViewTemplate;

// Label k is followed by edit 999 + k, so "e_cblp:" comes before edit 1001 although edit 1002
// stands beside it: the tab order among the edits follows their ids, not the screen.
const DialogItemTemplate kDosItems[] = {
    Control(IDOK, "BUTTON", kv::texts::kOkButtonText, 112, 151, 34, 12, kOkButton),
    Control(-1, "BUTTON", "", 6, 7, 194, 161, kGroupBox),
    Control(-1, "STATIC", "e_magic:", 14, 19, 34, 8, kLabel),
    Control(1000, "EDIT", "", 54, 17, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_cblp:", 14, 34, 34, 8, kLabel),
    Control(1001, "EDIT", "", 54, 47, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_cp:", 14, 49, 34, 8, kLabel),
    Control(1002, "EDIT", "", 54, 32, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_crlc:", 14, 64, 34, 8, kLabel),
    Control(1003, "EDIT", "", 54, 62, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_cparhdr:", 14, 79, 34, 8, kLabel),
    Control(1004, "EDIT", "", 54, 77, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_minalloc:", 14, 94, 34, 8, kLabel),
    Control(1005, "EDIT", "", 54, 92, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_maxalloc:", 14, 109, 40, 8, kLabel),
    Control(1006, "EDIT", "", 54, 107, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_ss:", 14, 124, 34, 8, kLabel),
    Control(1007, "EDIT", "", 54, 122, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_sp:", 14, 139, 34, 8, kLabel),
    Control(1008, "EDIT", "", 54, 137, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_csum:", 14, 154, 34, 8, kLabel),
    Control(1009, "EDIT", "", 54, 152, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_ip:", 112, 19, 34, 8, kLabel),
    Control(1010, "EDIT", "", 152, 17, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_cs:", 112, 34, 34, 8, kLabel),
    Control(1011, "EDIT", "", 152, 32, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_lfarlc:", 112, 49, 34, 8, kLabel),
    Control(1012, "EDIT", "", 152, 47, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_ovno:", 112, 64, 34, 8, kLabel),
    Control(1013, "EDIT", "", 152, 62, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_res[4]:", 112, 79, 34, 8, kLabel),
    Control(1014, "EDIT", "", 152, 77, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_oemid:", 112, 94, 34, 8, kLabel),
    Control(1015, "EDIT", "", 152, 92, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_oeminfo:", 112, 109, 34, 8, kLabel),
    Control(1016, "EDIT", "", 152, 107, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_res2[10]:", 112, 124, 40, 8, kLabel),
    Control(1017, "EDIT", "", 152, 122, 40, 12, kLeftField),
    Control(-1, "STATIC", "e_lfanew:", 112, 139, 34, 8, kLabel),
    Control(1018, "EDIT", "", 152, 137, 40, 12, kLeftField),
};

const DialogItemTemplate kFileItems[] = {
    Control(IDOK, "BUTTON", kv::texts::kOkButtonText, 56, 134, 43, 14, kOkButton),
    Control(-1, "STATIC", "Machine:", 18, 18, 75, 8, kCentredLabel),
    Control(-1, "STATIC", "NumberOfSections:", 18, 35, 75, 8, kCentredLabel),
    Control(-1, "STATIC", "TimeDateStamp:", 18, 52, 75, 8, kCentredLabel),
    Control(-1, "STATIC", "PointerToSymbolTable:", 18, 69, 75, 8, kCentredLabel),
    Control(-1, "STATIC", "NumberOfSymbols:", 18, 86, 75, 8, kCentredLabel),
    Control(-1, "STATIC", "SizeOfOptionalHeader:", 18, 103, 75, 8, kCentredLabel),
    Control(-1, "STATIC", "Characteristics:", 18, 120, 75, 8, kCentredLabel),
    Control(-1, "BUTTON", "", 12, 7, 146, 146, kGroupBox),
    Control(1000, "EDIT", "", 98, 17, 47, 12, kLeftField),
    Control(1001, "EDIT", "", 98, 34, 47, 12, kLeftField),
    Control(1002, "EDIT", "", 98, 51, 47, 12, kLeftField),
    Control(1003, "EDIT", "", 98, 69, 47, 12, kLeftField),
    Control(1004, "EDIT", "", 98, 85, 47, 12, kLeftField),
    Control(1005, "EDIT", "", 98, 102, 47, 12, kLeftField),
    Control(1006, "EDIT", "", 98, 119, 47, 12, kLeftField),
};

// Two columns of fifteen rows, 15 units apart; each label is followed by its edit.
const DialogItemTemplate kOptionalItems[] = {
    Control(IDOK, "BUTTON", kv::texts::kOkButtonText, 152, 295, 50, 14, kOkButton),
    Control(-1, "STATIC", "Magic:", 18, 21, 103, 8, kCentredLabel),
    Control(1000, "EDIT", "", 128, 19, 49, 12, kCentredField),
    Control(-1, "STATIC", "MajorLinkerVersion:", 18, 36, 103, 8, kCentredLabel),
    Control(1001, "EDIT", "", 128, 34, 49, 12, kCentredField),
    Control(-1, "STATIC", "MinorLinkerVersion:", 18, 51, 103, 8, kCentredLabel),
    Control(1002, "EDIT", "", 128, 49, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfCode:", 18, 66, 103, 8, kCentredLabel),
    Control(1003, "EDIT", "", 128, 64, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfInitializedData:", 18, 81, 103, 8, kCentredLabel),
    Control(1004, "EDIT", "", 128, 79, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfUninitializedData:", 18, 96, 103, 8, kCentredLabel),
    Control(1005, "EDIT", "", 128, 94, 49, 12, kCentredField),
    Control(-1, "STATIC", "AddressOfEntryPoint:", 18, 111, 103, 8, kCentredLabel),
    Control(1006, "EDIT", "", 128, 109, 49, 12, kCentredField),
    Control(-1, "STATIC", "BaseOfCode:", 18, 126, 103, 8, kCentredLabel),
    Control(1007, "EDIT", "", 128, 124, 49, 12, kCentredField),
    Control(-1, "STATIC", "BaseOfData:", 18, 141, 103, 8, kCentredLabel),
    Control(1008, "EDIT", "", 128, 139, 49, 12, kCentredField),
    Control(-1, "STATIC", "ImageBase:", 18, 156, 103, 8, kCentredLabel),
    Control(1009, "EDIT", "", 128, 154, 49, 12, kCentredField),
    Control(-1, "STATIC", "SectionAlignment:", 18, 171, 103, 8, kCentredLabel),
    Control(1010, "EDIT", "", 128, 169, 49, 12, kCentredField),
    Control(-1, "STATIC", "FileAlignment:", 18, 186, 103, 8, kCentredLabel),
    Control(1011, "EDIT", "", 128, 184, 49, 12, kCentredField),
    Control(-1, "STATIC", "MajorOperatingSystemVersion:", 18, 201, 103, 8, kCentredLabel),
    Control(1012, "EDIT", "", 128, 199, 49, 12, kCentredField),
    Control(-1, "STATIC", "MinorOperatingSystemVersion:", 18, 216, 103, 8, kCentredLabel),
    Control(1013, "EDIT", "", 128, 214, 49, 12, kCentredField),
    Control(-1, "STATIC", "MajorImageVersion:", 18, 231, 103, 8, kCentredLabel),
    Control(1014, "EDIT", "", 128, 229, 49, 12, kCentredField),
    Control(-1, "STATIC", "MinorImageVersion:", 18, 246, 103, 8, kCentredLabel),
    Control(1015, "EDIT", "", 128, 244, 49, 12, kCentredField),
    Control(-1, "STATIC", "MajorSubsystemVersion:", 18, 261, 103, 8, kCentredLabel),
    Control(1016, "EDIT", "", 128, 259, 49, 12, kCentredField),
    Control(-1, "STATIC", "MinorSubsystemVersion:", 18, 276, 103, 8, kCentredLabel),
    Control(1017, "EDIT", "", 128, 274, 49, 12, kCentredField),
    Control(-1, "STATIC", "Win32VersionValue:", 189, 21, 103, 8, kCentredLabel),
    Control(1018, "EDIT", "", 299, 19, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfImage:", 189, 36, 103, 8, kCentredLabel),
    Control(1019, "EDIT", "", 299, 34, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfHeaders:", 189, 51, 103, 8, kCentredLabel),
    Control(1020, "EDIT", "", 299, 49, 49, 12, kCentredField),
    Control(-1, "STATIC", "CheckSum:", 189, 66, 103, 8, kCentredLabel),
    Control(1021, "EDIT", "", 299, 64, 49, 12, kCentredField),
    Control(-1, "STATIC", "Subsystem:", 189, 81, 103, 8, kCentredLabel),
    Control(1022, "EDIT", "", 299, 79, 49, 12, kCentredField),
    Control(-1, "STATIC", "DllCharacteristics:", 189, 96, 103, 8, kCentredLabel),
    Control(1023, "EDIT", "", 299, 94, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfStackReserve:", 189, 111, 103, 8, kCentredLabel),
    Control(1024, "EDIT", "", 299, 109, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfStackCommit:", 189, 126, 103, 8, kCentredLabel),
    Control(1025, "EDIT", "", 299, 124, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfHeapReserve:", 189, 141, 103, 8, kCentredLabel),
    Control(1026, "EDIT", "", 299, 139, 49, 12, kCentredField),
    Control(-1, "STATIC", "SizeOfHeapCommit:", 189, 156, 103, 8, kCentredLabel),
    Control(1027, "EDIT", "", 299, 154, 49, 12, kCentredField),
    Control(-1, "STATIC", "LoaderFlags:", 189, 171, 103, 8, kCentredLabel),
    Control(1028, "EDIT", "", 299, 169, 49, 12, kCentredField),
    Control(-1, "STATIC", "NumberOfRvaAndSizes:", 189, 186, 103, 8, kCentredLabel),
    Control(1029, "EDIT", "", 299, 184, 49, 12, kCentredField),
    Control(-1, "BUTTON", "", 15, 11, 338, 280, kGroupBox),
    Control(-1, "STATIC", kv::texts::kDirectoryListLabel, 191, 201, 52, 8, kLabel),
    // No LBS_SORT: the data-directory lines stay in the order they are added.
    Control(IDC_LIST_DIRECTORIES, "LISTBOX", "", 191, 212, 156, 73,
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT),
};

const DialogTemplate kDosDialog = ViewTemplate(kv::texts::kDosCaption, 207, 179, kDosItems);
const DialogTemplate kFileDialog = ViewTemplate(kv::texts::kFileHeaderCaption, 170, 163, kFileItems);
const DialogTemplate kOptionalDialog = ViewTemplate(kv::texts::kOptionalCaption, 370, 321, kOptionalItems);

// The comma operator runs the three registrations from left to right, drops whatever they return
// and leaves true as the value; the constant exists only to make them happen before main. Each
// call gets the address of a template, which stays valid because the templates and their item
// arrays are namespace-scope constants that live as long as the program. The templates are defined
// above this line, so they are initialised first. A new dialog in this file needs its own call
// here, placed before the final true.
const bool kRegistered = (RegisterDialogResource(IDD_DOS_HEADER, &kDosDialog),
                          RegisterDialogResource(IDD_FILE_HEADER, &kFileDialog),
                          RegisterDialogResource(IDD_OPTION_HEADER, &kOptionalDialog), true);

}  // namespace
