// What the window logic's tests share: a window class that logs every message it gets, and a
// fixture with the recording host in place.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/win32/user/controls/control_logic.h"
#include "recording_host.h"

// Found by the checks where RECT is declared.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}


namespace kv::testing {

struct Message {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
inline std::vector<Message> g_messages;

inline LRESULT CALLBACK LoggedProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_messages.push_back(Message{hWnd, msg, wParam, lParam});
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

inline constexpr char kLogged[] = "KvLogged";

// The built-in control classes, registered once, as the GUI side's start registers them.
inline bool ControlClassesRegistered()
{
    static const bool registered = [] {
        kv::win::RegisterControlClasses();
        return true;
    }();
    return registered;
}

class WindowLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &LoggedProc;
            wc.lpszClassName = kLogged;
            return RegisterClassA(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        g_messages.clear();
    }

    HWND TopLevel(int x = 10, int y = 20, int cx = 300, int cy = 200, DWORD style = WS_OVERLAPPEDWINDOW)
    {
        return CreateWindowExA(0, kLogged, "top", style, x, y, cx, cy, nullptr, nullptr, nullptr, nullptr);
    }
    HWND Child(HWND parent, int id, int x = 5, int y = 6, int cx = 50, int cy = 20)
    {
        return CreateWindowExA(0, kLogged, "", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parent,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }

    // The messages hWnd got since the log was cleared, among those of `kinds`.
    static std::vector<UINT> MessagesOf(HWND hWnd, std::vector<UINT> kinds)
    {
        std::vector<UINT> found;
        for (const Message& m : g_messages) {
            if (m.hwnd == hWnd && std::find(kinds.begin(), kinds.end(), m.msg) != kinds.end())
                found.push_back(m.msg);
        }
        return found;
    }
    // The windows that got msg, in the order they got it.
    static std::vector<HWND> WindowsThatGot(UINT msg)
    {
        std::vector<HWND> found;
        for (const Message& m : g_messages) {
            if (m.msg == msg)
                found.push_back(m.hwnd);
        }
        return found;
    }

    // Work for the GUI thread, run by the host's loops.
    void Post(std::function<void()> call) { host.PostToGuiThread(std::move(call), false); }

    RecordingHost host;
};

}  // namespace kv::testing
