// Dialogs 131, 133 and 134: the section table, the export table and the import table, each
// with report-style list views.
#include "res/dialog_template.h"
#include "res/resource.h"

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

// Coordinates are x, y, width, height inside the 341 by 129 dialog. The list ends at y 104 (7 +
// 97), three units above the button at 107, so a taller list also means moving the button and
// raising the dialog height.
const DialogItemTemplate kSectionItems[] = {
    Control(IDOK, "BUTTON", "确定", 135, 107, 50, 14, kOkButton),
    Control(IDC_LIST_SECTIONS, "SysListView32", "", 7, 7, 326, 97, kPlainList),
};

// Edits 1000 to 1009 count up from IDC_FIRST_FIELD, down the left column and then the right, and
// ExportContent yields ten edits to match. A field inserted in the middle would shift every later
// id. Edit 1004 holds the name string, so it starts at 80 instead of 96 but still ends at 146.
// Labels and the group box use -1 because no code looks them up.
const DialogItemTemplate kExportItems[] = {
    Control(IDOK, "BUTTON", "确定", 304, 14, 50, 14, kOkButton),
    Control(-1, "BUTTON", "", 10, 7, 291, 85, kGroupBox),
    Control(-1, "STATIC", "输出表偏移:", 20, 18, 64, 8, kLabel),
    Control(1000, "EDIT", "", 96, 15, 50, 12, kCentredField),
    Control(-1, "STATIC", "特征值:", 20, 33, 64, 8, kLabel),
    Control(1001, "EDIT", "", 96, 30, 50, 12, kCentredField),
    Control(-1, "STATIC", "基址:", 20, 48, 64, 8, kLabel),
    Control(1002, "EDIT", "", 96, 45, 50, 12, kCentredField),
    Control(-1, "STATIC", "名称(RVA):", 20, 63, 64, 8, kLabel),
    Control(1003, "EDIT", "", 96, 60, 50, 12, kCentredField),
    Control(-1, "STATIC", "名称字串:", 20, 78, 64, 8, kLabel),
    Control(1004, "EDIT", "", 80, 75, 66, 12, kCentredField),
    Control(-1, "STATIC", "函数数量:", 162, 18, 64, 8, kLabel),
    Control(1005, "EDIT", "", 238, 15, 50, 12, kCentredField),
    Control(-1, "STATIC", "函数名数量:", 162, 33, 64, 8, kLabel),
    Control(1006, "EDIT", "", 238, 30, 50, 12, kCentredField),
    Control(-1, "STATIC", "函数地址:", 162, 48, 64, 8, kLabel),
    Control(1007, "EDIT", "", 238, 45, 50, 12, kCentredField),
    Control(-1, "STATIC", "函数名称地址:", 162, 63, 64, 8, kLabel),
    Control(1008, "EDIT", "", 238, 60, 50, 12, kCentredField),
    Control(-1, "STATIC", "函数名序号地址:", 162, 78, 64, 8, kLabel),
    Control(1009, "EDIT", "", 238, 75, 50, 12, kCentredField),
    Control(IDC_LIST_EXPORTS, "SysListView32", "", 10, 97, 341, 78, kSingleSelList),
};

// The upper list takes one row at a time because the lower one shows the functions of a single
// DLL. Its ids, 1030 and 1024, also occur in dialogs 133 and 131, so they identify a list only
// together with its dialog.
const DialogItemTemplate kImportItems[] = {
    Control(IDOK, "BUTTON", "确定", 155, 172, 50, 14, kOkButton),
    Control(IDC_LIST_DLLS, "SysListView32", "", 7, 7, 364, 80, kSingleSelList),
    Control(IDC_LIST_FUNCTIONS, "SysListView32", "", 7, 87, 364, 80, kPlainList),
};

const DialogTemplate kSectionDialog = ViewTemplate("PE节详细信息", 341, 129, kSectionItems);
const DialogTemplate kExportDialog = ViewTemplate("输出表详细信息", 365, 182, kExportItems);
const DialogTemplate kImportDialog = ViewTemplate("输入表详细信息", 378, 193, kImportItems);

// The comma expression exists for its calls, and the stored value is just true. Initialisation
// within a source file follows definition order, so this must stay below the templates it
// registers.
const bool kRegistered = (RegisterDialogResource(IDD_SECTION_HEADER, &kSectionDialog),
                          RegisterDialogResource(IDD_EXPORT_TABLE, &kExportDialog),
                          RegisterDialogResource(IDD_IMPORT_TABLE, &kImportDialog), true);

}  // namespace
