// Where the tests' library (testing/testing.cpp, linked by the tests only) plugs into the
// layer: one interface, which that library puts in place when a test first sets one of its
// seams. The shipped program has none, and shows real boxes and dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/commdlg.h"
#include "platform/win32/user.h"

namespace kv::win {

class Seams {
public:
    // Answers MessageBoxA in place of the box: true, with the button id, when it does
    // (message_box.cpp).
    virtual bool AnswerMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
                                  int& button) = 0;
    // Answers GetOpenFileNameA in place of the dialog: true, with the path (empty: cancel),
    // when it does (file_dialog.cpp).
    virtual bool AnswerFileDialog(const OPENFILENAMEA& ofn, std::string& path) = 0;
    // What drives the modal dialog about to enter its loop, taken: at most one dialog runs it
    // (dialog_create.cpp).
    virtual std::function<void(HWND dialog)> TakeModalDriver() = 0;
    // The period a new timer runs with, from the one the program asked for (timers.cpp).
    virtual UINT TimerPeriod(HWND hWnd, UINT_PTR id, UINT ms) = 0;
    // Whether GetDC gives no window a client DC, and GetWindowDC no DC at all (gdi_dc.cpp).
    virtual bool RefusesClientDCs() = 0;
    virtual bool RefusesWindowDCs() = 0;
    // Whether it hears what of top-level windows the toolkit repaints, and hears it, in window
    // coordinates (toplevel_window.cpp).
    virtual bool HearsRepaints() = 0;
    virtual void Repainted(HWND topLevel, const std::vector<RECT>& areas) = 0;
    // Whether it hears each frame of AnimateWindow, and hears it: the time and flags asked
    // for, the fraction of that time passed, and the part of the window the frame shows, in
    // window coordinates (animate.cpp).
    virtual bool HearsAnimations() = 0;
    virtual void AnimationFrame(HWND hWnd, DWORD ms, DWORD flags, double timePassed, const RECT& shown) = 0;

protected:
    ~Seams() = default;
};

// The tests' seams once a test has set one; null in the shipped program.
extern Seams* g_seams;

}  // namespace kv::win
