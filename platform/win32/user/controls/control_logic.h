// Inside the layer only: the built-in control classes' message logic. A control's state and
// the procedure that answers its messages live here, in Win32's types; the host's painting
// half of each class (host/controls/) shows that state and reports the user's input through
// the functions its class's header declares for it. What the logic must show goes to
// HostDriver::ControlChanged. Controls build on the window manager; it knows nothing of them.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/win32/commctl.h"
#include "platform/win32/user/windows/window_internal.h"

namespace kv::win {

// Whether a class's state (or widget) answers some messages always (AlwaysAnswers).
template <class T, class = void>
struct AnswersSome : std::false_type {};
template <class T>
struct AnswersSome<T, std::void_t<decltype(T::AlwaysAnswers(UINT()))>> : std::true_type {};

// A built-in class whose state answers its messages. The state (a State, which derives from
// ControlState) is made for the window when the first message reaches the class's procedure
// (WM_NCCREATE) and kept in its record; it is asked first with
// state.Message(rec, msg, wParam, lParam, &handled), and what it leaves goes to DefWindowProcA.
// A state may also answer some messages always, and on a short way: those for which
// State::AlwaysAnswers(msg) holds go to state.Answer(msg, wParam, lParam) alone.
template <class State>
class ControlLogic {
public:
    static void Register(const char* name) { RegisterBuiltinClass(BuiltinClass{name, &Proc, true}); }

    // The state of a window of the class; nullptr for another window or none.
    static State* Of(const WindowRecord* rec)
    {
        ControlState* base = rec ? rec->state.get() : nullptr;
        return base && base->classTag == &kTag ? static_cast<State*>(base) : nullptr;
    }
    static State* Of(HWND hWnd) { return Of(FindWindowRecord(hWnd)); }
    // The state of a window of the class, made now when it has none yet: its native control,
    // made before the first message, may need it from the start.
    static State* Ensure(WindowRecord& rec)
    {
        if (!rec.state) {
            auto made = std::make_unique<State>();
            made->classTag = &kTag;
            rec.state = std::move(made);
        }
        return Of(&rec);
    }

private:
    static constexpr char kTag = 0;

    // The state of the window last dispatched to. A window's state lives as long as its record
    // and its handle never names another window, so while that record is the one found last
    // (it is live) and the handle matches, the state is this one.
    struct LastState {
        HWND hwnd = nullptr;
        State* state = nullptr;
    };
    static inline LastState s_last;

    // Every message of the control passes here. A run of messages to one window that the
    // state always answers (a list being filled: one per cell) jumps to the answer, with no
    // frame of its own; the rest is dispatched out of line.
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if constexpr (AnswersSome<State>::value) {
            if (State::AlwaysAnswers(msg) && hWnd == g_lastFoundRecord.hwnd && hWnd == s_last.hwnd && hWnd != nullptr)
                return s_last.state->Answer(msg, wParam, lParam);
        }
        return Dispatch(hWnd, msg, wParam, lParam);
    }

    [[gnu::noinline]] static LRESULT Dispatch(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        WindowRecord* rec = FindWindowRecord(hWnd);
        State* state = rec ? Ensure(*rec) : nullptr;
        if (state) {
            if constexpr (AnswersSome<State>::value)
                s_last = LastState{hWnd, state};
            bool handled = false;
            const LRESULT result = state->Message(*rec, msg, wParam, lParam, &handled);
            if (handled)
                return result;
        }
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
};

// WM_COMMAND (MAKEWPARAM(id, code), control) sent to the control's parent, as GetParent names
// it: the owner of a top-level popup control.
LRESULT NotifyParentCommand(const WindowRecord& ctl, UINT code);
// WM_NOTIFY sent to the control's parent: the record (an NMHDR or a larger structure that
// begins with one) gets hwndFrom, idFrom and code filled in here.
LRESULT NotifyParent(const WindowRecord& ctl, UINT code, NMHDR* record);

// The control classes, registered at start-up (control_classes.cpp).
void RegisterControlClasses();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterListViewClass();

}  // namespace kv::win
