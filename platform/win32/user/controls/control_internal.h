// Inside the layer only: what the control classes whose widget still answers their messages
// (the list view) share, beside the logic every control shares (control_logic.h).
// A control's own widget is its record's client, for a child control and a top-level one
// alike (which lies in its frame's client area).
#pragma once

#include <QFrame>
#include <QPointer>

#include "platform/win32/user/controls/control_logic.h"
#include "platform/win32/user/host/controls/list_look.h"
#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/host/host_windows.h"

namespace kv::win {

// A built-in class whose widget answers its own messages: the widget is constructed as
// Widget(hwnd, style, exStyle, parentClient) and asked first with
// Widget::Message(msg, wParam, lParam, &handled); what it leaves goes to DefWindowProcA.
// A widget may also answer some messages always, and on a short way: those for which
// Widget::AlwaysAnswers(msg) holds go to Widget::Answer(msg, wParam, lParam) alone.
template <class Widget>
class WidgetClass {
public:
    static void Register(const char* name) { RegisterControlClass(ControlClass{name, &Proc, &Create}); }

private:
    struct State final : ControlState {
        QPointer<Widget> widget;
    };
    static constexpr char kTag = 0;

    // The state is recognised by its class tag, not by a cast that walks the type information.
    static const State* StateOf(const WindowRecord* rec)
    {
        const ControlState* base = rec ? rec->state.get() : nullptr;
        return base && base->classTag == &kTag ? static_cast<const State*>(base) : nullptr;
    }

    // The widget of the window last dispatched to, kept by the class until the widget goes. A
    // window's widget is made once and its handle never names another window, so while the
    // window's record is the one found last (it is live) and the handle matches, the widget
    // is this one.
    struct LastWidget {
        HWND hwnd = nullptr;
        Widget* widget = nullptr;
    };
    static inline LastWidget s_last;

    // Every message of the control passes here. A run of messages to one window that the
    // widget always answers (a list being filled: one per cell) jumps to the answer, with no
    // frame of its own; the rest is dispatched out of line.
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if constexpr (AnswersSome<Widget>::value) {
            if (Widget::AlwaysAnswers(msg) && hWnd == g_lastFoundRecord.hwnd && hWnd == s_last.hwnd && hWnd != nullptr)
                return s_last.widget->Answer(msg, wParam, lParam);
        }
        return Dispatch(hWnd, msg, wParam, lParam);
    }

    [[gnu::noinline]] static LRESULT Dispatch(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        const State* state = StateOf(FindWindowRecord(hWnd));
        if (state != nullptr && state->widget) {
            if constexpr (AnswersSome<Widget>::value)
                s_last = LastWidget{hWnd, state->widget.data()};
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
        if constexpr (AnswersSome<Widget>::value) {
            QObject::connect(widget, &QObject::destroyed, [hwnd = rec.hwnd] {
                if (s_last.hwnd == hwnd)
                    s_last = LastWidget{};
            });
        }
        auto state = std::make_unique<State>();
        state->classTag = &kTag;
        state->widget = widget;
        rec.state = std::move(state);
        return widget;
    }
};


}  // namespace kv::win
