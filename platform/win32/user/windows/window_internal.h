// Inside the layer only: the window record behind every HWND, and the interface by which the
// built-in control classes (button, static, edit, list box, list view) plug into the window
// manager. Includes Qt; nothing outside platform/win32 includes this file.
#pragma once

#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/commctl.h"
#include "platform/win32/user.h"

namespace kv::win {

// Per-window state that a control class keeps (its Qt model, selection, ...).
class ControlState {
public:
    virtual ~ControlState() = default;
};

struct TopLevelState;  // frame, client area, surface and caption state (window manager only)

struct WindowRecord {
    HWND hwnd = nullptr;
    std::string className;   // as registered, e.g. "BUTTON", "#32770" for dialogs
    WNDPROC proc = nullptr;  // current window procedure (GWLP_WNDPROC, may be subclassed)
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;              // GWLP_ID of a child window
    HWND parent = nullptr;   // child windows: the parent; top-level windows: nullptr
    HWND owner = nullptr;    // top-level windows: the owner
    std::string text;        // window text, program code page
    QWidget* widget = nullptr;  // the whole window: the frame for top-level windows, the control itself for children
    QWidget* client = nullptr;  // where children live: the client-area widget (== widget for controls)
    LONG_PTR userData = 0;      // GWLP_USERDATA
    LONG_PTR msgResult = 0;     // DWLP_MSGRESULT of dialogs
    HFONT font = nullptr;       // WM_SETFONT / WM_GETFONT
    std::unique_ptr<ControlState> state;
    bool destroyed = false;

    // Kept by the window manager.
    std::vector<HWND> children;        // creation order: GW_CHILD/GW_HWNDNEXT order and tab order
    std::unique_ptr<TopLevelState> top;  // top-level windows only
    HICON classIcon = nullptr;           // WM_QUERYDRAGICON's answer
    std::vector<unsigned char> extraBytes;  // the class's window extra bytes (index >= 0)
    bool destroying = false;                // between DestroyWindow and WM_NCDESTROY
    bool ncPaintPending = false;            // owed by the next paint pass
    bool paintPending = false;
    bool erasePending = false;

    WindowRecord();
    ~WindowRecord();
};

// The record of a live window, or nullptr for a null, stale or destroyed handle.
WindowRecord* FindWindowRecord(HWND hWnd);

// A built-in window class. createWidget builds the control's Qt widget as a child of
// parentClient (the parent's client widget); the window manager then sets its geometry,
// visibility, enabled state and font from the CreateWindowEx arguments and styles.
struct BuiltinClass {
    const char* name;
    WNDPROC proc;
    QWidget* (*createWidget)(WindowRecord& rec, QWidget* parentClient);
};
void RegisterBuiltinClass(const BuiltinClass& cls);

// A built-in class whose widget answers its own messages: the widget is constructed as
// Widget(hwnd, style, exStyle, parentClient) and asked first with
// Widget::Message(msg, wParam, lParam, &handled); what it leaves goes to DefWindowProcA.
template <class Widget>
class WidgetClass {
public:
    static void Register(const char* name) { RegisterBuiltinClass(BuiltinClass{name, &Proc, &Create}); }

private:
    struct State final : ControlState {
        QPointer<Widget> widget;
    };

    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        const WindowRecord* rec = FindWindowRecord(hWnd);
        const auto* state = rec ? dynamic_cast<const State*>(rec->state.get()) : nullptr;
        if (state != nullptr && state->widget) {
            bool handled = false;
            const LRESULT result = state->widget->Message(msg, wParam, lParam, &handled);
            if (handled)
                return result;
        }
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }

    static QWidget* Create(WindowRecord& rec, QWidget* parentClient)
    {
        auto* widget = new Widget(rec.hwnd, rec.style, rec.exStyle, parentClient);
        auto state = std::make_unique<State>();
        state->widget = widget;
        rec.state = std::move(state);
        return widget;
    }
};

// The classic look of a list control: the border its styles ask for (sunken for
// WS_EX_CLIENTEDGE, a one-pixel line for WS_BORDER, none otherwise), black text on white, and
// a navy selection with white text whether or not the control has the focus.
void ApplyListControlLook(QFrame* list, DWORD style, DWORD exStyle);

// WM_COMMAND (MAKEWPARAM(id, code), control) sent to the control's parent.
LRESULT NotifyParentCommand(const WindowRecord& ctl, UINT code);
// WM_NOTIFY sent to the control's parent: the record (an NMHDR or a larger structure that
// begins with one) gets hwndFrom, idFrom and code filled in here.
LRESULT NotifyParent(const WindowRecord& ctl, UINT code, NMHDR* record);

// The built-in list box and list view classes, registered by the window manager at start-up.
void RegisterListBoxClass();
void RegisterListViewClass();

// ---- between the window manager and GDI
// The top-level window that holds hWnd (hWnd itself for a top-level window).
HWND TopLevelOf(HWND hWnd);
// The top-level window's surface: an ARGB image (premultiplied) the size of the whole window
// (window coordinates), shown above the client area's controls and transparent where nothing
// was painted. WM_ERASEBKGND's default processing makes a window's client area transparent
// again. Every DC of a window of that top-level paints here: GetWindowDC at (0, 0), GetDC
// and BeginPaint at the origin of the window's client area. nullptr for a dead window.
QImage* WindowSurface(HWND topLevel);
// Shows what was painted on the surface; call after painting (ReleaseDC, EndPaint).
void UpdateWindowSurface(HWND topLevel);
// Where the client area of hWnd lies in its top-level window's coordinates. A child control's
// client area is its whole widget.
QPoint ClientOriginInTopLevel(HWND hWnd);
// An icon made by LoadIconA, at the requested size (0: its largest image).
QImage IconImage(HICON icon, int size = 0);
// A bitmap made by LoadBitmapA or CreateCompatibleBitmap, as an image (null when invalid).
QImage BitmapImage(HBITMAP bitmap);
// The QFont behind an HFONT from CreateFontA/CreateFontIndirectA or a stock font.
QFont FontOf(HFONT font);
// The font a dialog template asks for (face in the program's code page, point size, weight,
// italic), with the face substituted by an installed one.
HFONT CreateDialogFont(const char* face, int pointSize, int weight, bool italic);

// Text between the program's code page and Qt.
QString ToQt(std::string_view ansi);
std::string FromQt(const QString& text);

}  // namespace kv::win
