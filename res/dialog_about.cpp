// Dialog 135, the About window: a captionless top-most popup holding only the night
// photograph (bitmap 136). Its text-shaped outline is made at run time.
#include "res/dialog_template.h"
#include "res/resource.h"

namespace {

// The picture control is larger than the dialog; the bitmap shows at its own size from 0, 0.
const DialogItemTemplate kAboutItems[] = {
    DialogItemTemplate{-1, "STATIC", "", 0, 0, 533, 328, WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, IDB_ABOUT_PHOTO},
};

const DialogTemplate kAboutDialog{
    "",
    0,
    0,
    505,
    318,
    WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS,
    WS_EX_TOPMOST,
    "MS Shell Dlg",
    8,
    400,
    0,
    DEFAULT_CHARSET,
    kAboutItems,
    sizeof kAboutItems / sizeof kAboutItems[0],
};

const bool kRegistered = (RegisterDialogResource(IDD_ABOUT, &kAboutDialog), true);

}  // namespace
