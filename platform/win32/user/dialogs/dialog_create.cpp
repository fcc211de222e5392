// Dialogs from templates: the dialog font and its base units, the dialog window and its
// controls in template order, WM_INITDIALOG and the first focus, and the modal loop, which
// nests and keeps the owner disabled while it runs.
#include <cstring>
#include <strings.h>
#include <utility>

#include "platform/win32/gdi.h"
#include "platform/win32/resources.h"
#include "platform/win32/startup.h"
#include "platform/win32/user/seams.h"
#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {

namespace {

// MulDiv for the small non-negative and negative values of templates: rounded, half away
// from zero.
int Scale(int value, int numerator, int denominator)
{
    const long long product = (long long)value * numerator;
    const long long half = denominator / 2;
    return int(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// The font a template asks for (face in the program's code page, point size, weight, italic);
// GDI substitutes an installed face for it.
HFONT CreateDialogFont(const char* face, int pointSize, int weight, bool italic)
{
    LOGFONTA lf{};
    lf.lfHeight = -Scale(pointSize, 96, 72);  // points at 96 DPI, as the character height
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return Host().MakeFont(lf);
}

// A rectangle of the template (left, top, width, height in dialog units) in pixels.
RECT DialogUnitsToPixels(SIZE units, int x, int y, int cx, int cy)
{
    const int left = Scale(x, units.cx, 4);
    const int top = Scale(y, units.cy, 8);
    return RECT{left, top, left + Scale(cx, units.cx, 4), top + Scale(cy, units.cy, 8)};
}

POINT DialogPosition(const DialogTemplate& t, POINT pos, SIZE size, HWND owner)
{
    if (t.style & WS_CHILD)
        return pos;
    // A dialog goes on its owner's monitor; one without an owner on the monitor of its place.
    if (t.style & DS_CENTER) {
        const RECT area = WorkAreaOfMonitor(owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST) : nullptr);
        const POINT centre{(area.left + area.right - 1) / 2, (area.top + area.bottom - 1) / 2};
        return POINT{centre.x - size.cx / 2, centre.y - size.cy / 2};
    }
    // Template coordinates are relative to the owner's client area.
    if (!(t.style & DS_ABSALIGN) && owner)
        ClientToScreen(owner, &pos);
    const HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                   : MonitorFromPoint(pos, MONITOR_DEFAULTTONEAREST);
    // A dialog that would lie partly off that monitor's work area is moved back onto it.
    return KeptOnWorkArea(RECT{pos.x, pos.y, pos.x + size.cx, pos.y + size.cy}, WorkAreaOfMonitor(monitor));
}

void LoadControlImage(HINSTANCE inst, HWND control, const DialogItemTemplate& item, DialogState& dialog)
{
    const DWORD type = item.style & SS_TYPEMASK;
    if (type == SS_BITMAP) {
        const auto bitmap = static_cast<HBITMAP>(Host().LoadResourceImage(inst, item.textResource, IMAGE_BITMAP));
        if (bitmap) {
            dialog.bitmaps.push_back(bitmap);
            SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
        }
    } else if (type == SS_ICON) {
        if (const auto icon = static_cast<HICON>(Host().LoadResourceImage(inst, item.textResource, IMAGE_ICON)))
            SendMessageA(control, STM_SETIMAGE, IMAGE_ICON, LPARAM(icon));
    }
}

bool IsDefaultPushButton(const DialogItemTemplate& item)
{
    return item.className && strcasecmp(item.className, "BUTTON") == 0 && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

HWND BuildDialog(HINSTANCE inst, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param, bool modal)
{
    if (!t || !GuiRunning())
        return nullptr;
    const bool child = t->style & WS_CHILD;
    const HWND owner = child ? nullptr : OwnerFor(parent);

    HFONT font = nullptr;
    bool ownsFont = false;
    if ((t->style & DS_SETFONT) && t->fontFace) {
        font = CreateDialogFont(t->fontFace, t->pointSize, t->weight, t->italic != 0);
        ownsFont = font != nullptr;
    }
    if (!font)
        font = static_cast<HFONT>(Host().StockObject((t->style & DS_FIXEDSYS) ? SYSTEM_FIXED_FONT : SYSTEM_FONT));
    const SIZE units = Host().DialogBaseUnits(font);

    const DWORD style = t->style & ~DWORD(WS_VISIBLE);
    const DWORD exStyle = t->exStyle | ((t->style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    const RECT area = DialogUnitsToPixels(units, t->x, t->y, t->cx, t->cy);
    const SIZE client{area.right - area.left, area.bottom - area.top};
    const SIZE size = child ? client : WindowSizeForClient(style, exStyle, client);
    const POINT pos = DialogPosition(*t, POINT{area.left, area.top}, size, owner);
    const HWND dlg = CreateWindowExA(exStyle, kDialogClass, t->caption ? t->caption : "", style, pos.x, pos.y,
                                     size.cx, size.cy, child ? parent : owner, nullptr, inst,
                                     reinterpret_cast<LPVOID>(param));
    WindowRecord* rec = FindWindowRecord(dlg);
    if (!rec) {
        if (ownsFont)
            Host().FreeObject(font);
        return nullptr;
    }
    // A modal dialog blocks the toolkit's input to its owner's windows too (the owner is not
    // greyed); set before the dialog is first shown, which its WM_INITDIALOG may do.
    if (modal && owner)
        Host().BlockOwnerInput(dlg);
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->font = ownsFont ? font : nullptr;
    state->baseUnits = units;
    DialogState& dialog = *state;
    rec->state = std::move(state);

    SendMessageA(dlg, WM_SETFONT, WPARAM(font), FALSE);
    for (size_t i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& item = t->items[i];
        const RECT r = DialogUnitsToPixels(units, item.x, item.y, item.cx, item.cy);
        const HWND control = CreateWindowExA(item.exStyle, item.className, item.textResource ? "" : item.text,
                                             item.style | WS_CHILD, r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                                             reinterpret_cast<HMENU>(intptr_t(item.id)), inst, nullptr);
        if (!FindWindowRecord(dlg))
            return nullptr;
        if (!control) {
            DestroyWindow(dlg);  // a control that cannot be made fails the dialog
            return nullptr;
        }
        SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
        if (item.textResource)
            LoadControlImage(inst, control, item, dialog);
        if (!dialog.defaultId && IsDefaultPushButton(item))
            dialog.defaultId = item.id;
    }

    Host().DescribeDialogControls(dlg);
    const HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    const LRESULT setFocus = SendMessageA(dlg, WM_INITDIALOG, WPARAM(first), param);
    if (!FindWindowRecord(dlg))
        return nullptr;
    if (setFocus && first && FindWindowRecord(first))
        SetDialogFocus(first);
    if (!modal && (t->style & WS_VISIBLE))
        ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

void EnableOwnerAgain(ModalRun& run)
{
    if (run.disabledOwner) {
        EnableWindow(run.disabledOwner, TRUE);
        run.disabledOwner = nullptr;
    }
}

}  // namespace

DialogState::~DialogState()
{
    if (font)
        Host().FreeObject(font);
    for (HBITMAP bitmap : bitmaps)
        Host().FreeObject(bitmap);
}

DialogState* DialogStateOf(HWND hWnd)
{
    WindowRecord* rec = FindWindowRecord(hWnd);
    return rec ? dynamic_cast<DialogState*>(rec->state.get()) : nullptr;
}

bool IsDialog(const WindowRecord& rec)
{
    return rec.className == kDialogClass;
}

void AbandonModalLoop(HWND dialog)
{
    DialogState* state = DialogStateOf(dialog);
    if (!state || !state->modal)
        return;
    ModalRun& run = *state->modal;
    run.ended = true;
    EnableOwnerAgain(run);
    Host().EndModalLoop(dialog);
}

namespace {

// What WM_QUIT does to the dialogs (messages.cpp calls it when one is posted).
void EndAllModalLoops()
{
    for (HWND hWnd : AllWindows())
        AbandonModalLoop(hWnd);
}

}  // namespace

}  // namespace kv::win

using namespace kv::win;

HWND CreateDialogIndirectParamA(HINSTANCE inst, const DialogTemplate* tmpl, HWND parent, DLGPROC proc, LPARAM param)
{
    if (!kv::IsGuiThread())
        return nullptr;
    return BuildDialog(inst, tmpl, parent, proc, param, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE inst, const DialogTemplate* tmpl, HWND parent, DLGPROC proc, LPARAM param)
{
    if (!kv::IsGuiThread())
        return -1;
    const HWND owner = OwnerFor(parent);
    const HWND dlg = BuildDialog(inst, tmpl, parent, proc, param, true);
    DialogState* state = DialogStateOf(dlg);
    if (!state)
        return -1;

    EndModalLoopsOnQuit(EndAllModalLoops);
    ModalRun run;
    run.ended = state->ended;
    run.result = state->result;
    state->modal = &run;
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        run.disabledOwner = owner;
    }
    if (!run.ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (std::function<void(HWND)> hook = g_seams ? g_seams->TakeModalDriver() : nullptr)
            PostToGuiThread([hook, dlg] {
                if (IsWindow(dlg))
                    hook(dlg);
            });
        if (!run.ended && !QuitPending())
            Host().RunModalLoop(dlg);
    }
    if (DialogState* s = DialogStateOf(dlg))
        s->modal = nullptr;
    EnableOwnerAgain(run);
    DestroyWindow(dlg);
    // Without a window manager nothing gives the owner its activation back.
    if (owner)
        ActivateWindow(owner);
    return run.result;
}

BOOL EndDialog(HWND hDlg, INT_PTR result)
{
    DialogState* state = DialogStateOf(hDlg);
    if (!state)
        return FALSE;
    // The first EndDialog decides the result; a later one only finds the dialog ending.
    if (state->ended)
        return TRUE;
    state->ended = true;
    state->result = result;
    if (ModalRun* run = state->modal) {
        run->ended = true;
        run->result = result;
        // The owner is enabled before the dialog hides, so that it, and no other window,
        // becomes active.
        EnableOwnerAgain(*run);
    }
    ShowWindow(hDlg, SW_HIDE);
    if (DialogState* s = DialogStateOf(hDlg); s && s->modal)
        Host().EndModalLoop(hDlg);
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT rect)
{
    const DialogState* state = DialogStateOf(hDlg);
    if (!state || !rect)
        return FALSE;
    const SIZE u = state->baseUnits;
    *rect = RECT{Scale(rect->left, u.cx, 4), Scale(rect->top, u.cy, 8), Scale(rect->right, u.cx, 4),
                 Scale(rect->bottom, u.cy, 8)};
    return TRUE;
}
