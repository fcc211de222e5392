// Dialogs 131, 133 and 134: the section table, the export table and the import table, each
// with report-style list views.
#include "res/dialog_template.h"
#include "res/resource.h"
#include "res/texts.h"

namespace {

using kv::res::Control;
using kv::res::kCentredField;
using kv::res::kGroupBox;
using kv::res::kLabel;
using kv::res::kListView;
using kv::res::kOkButton;
using kv::res::ViewTemplate;

// One row per selection, visible without the focus, headers that are not buttons.
constexpr DWORD kSingleSelList = kListView | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
// Several selected rows, ordinary clickable headers.
constexpr DWORD kPlainList = kListView | LVS_ALIGNLEFT;

const DialogItemTemplate kSectionItems[] = {
    Control(IDOK, "BUTTON", kv::texts::kOkButtonText, 135, 107, 50, 14, kOkButton),
    Control(IDC_LIST_SECTIONS, "SysListView32", "", 7, 7, 326, 97, kPlainList),
};

const DialogItemTemplate kExportItems[] = {
    Control(IDOK, "BUTTON", kv::texts::kOkButtonText, 304, 14, 50, 14, kOkButton),
    Control(-1, "BUTTON", "", 10, 7, 291, 85, kGroupBox),
    Control(-1, "STATIC", kv::texts::kExportOffsetLabel, 20, 18, 64, 8, kLabel),
    Control(1000, "EDIT", "", 96, 15, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kExportCharacteristicsLabel, 20, 33, 64, 8, kLabel),
    Control(1001, "EDIT", "", 96, 30, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kExportBaseLabel, 20, 48, 64, 8, kLabel),
    Control(1002, "EDIT", "", 96, 45, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kExportNameRvaLabel, 20, 63, 64, 8, kLabel),
    Control(1003, "EDIT", "", 96, 60, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kExportNameLabel, 20, 78, 64, 8, kLabel),
    Control(1004, "EDIT", "", 80, 75, 66, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kFunctionCountLabel, 162, 18, 64, 8, kLabel),
    Control(1005, "EDIT", "", 238, 15, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kNameCountLabel, 162, 33, 64, 8, kLabel),
    Control(1006, "EDIT", "", 238, 30, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kFunctionsAddressLabel, 162, 48, 64, 8, kLabel),
    Control(1007, "EDIT", "", 238, 45, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kNamesAddressLabel, 162, 63, 64, 8, kLabel),
    Control(1008, "EDIT", "", 238, 60, 50, 12, kCentredField),
    Control(-1, "STATIC", kv::texts::kOrdinalsAddressLabel, 162, 78, 64, 8, kLabel),
    Control(1009, "EDIT", "", 238, 75, 50, 12, kCentredField),
    Control(IDC_LIST_EXPORTS, "SysListView32", "", 10, 97, 341, 78, kSingleSelList),
};

const DialogItemTemplate kImportItems[] = {
    Control(IDOK, "BUTTON", kv::texts::kOkButtonText, 155, 172, 50, 14, kOkButton),
    Control(IDC_LIST_DLLS, "SysListView32", "", 7, 7, 364, 80, kSingleSelList),
    Control(IDC_LIST_FUNCTIONS, "SysListView32", "", 7, 87, 364, 80, kPlainList),
};

const DialogTemplate kSectionDialog = ViewTemplate(kv::texts::kSectionCaption, 341, 129, kSectionItems);
const DialogTemplate kExportDialog = ViewTemplate(kv::texts::kExportCaption, 365, 182, kExportItems);
const DialogTemplate kImportDialog = ViewTemplate(kv::texts::kImportCaption, 378, 193, kImportItems);

// The comma expression exists for its calls, and the stored value is just true. Initialisation
// within a source file follows definition order, so this must stay below the templates it
// registers.
const bool kRegistered = (RegisterDialogResource(IDD_SECTION_HEADER, &kSectionDialog),
                          RegisterDialogResource(IDD_EXPORT_TABLE, &kExportDialog),
                          RegisterDialogResource(IDD_IMPORT_TABLE, &kImportDialog), true);

}  // namespace
