// Window classes: the built-in ones (controls, dialogs) and the classes the program registers.
// Names compare without regard to case, as on Windows; a program's class hides a built-in one.
#include <cstring>
#include <map>

#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// The map key for a class name is a lower-case copy, so "Button" and "BUTTON" meet in one entry.
std::string KeyOf(const char* name)
{
    std::string key = name ? name : "";
    // tolower needs a value in unsigned char's range, and a plain char from 0x80 up may be
    // negative, hence the inner cast.
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::map<std::string, WindowClass>& BuiltinClasses()
{
    static std::map<std::string, WindowClass> classes;
    return classes;
}

std::map<std::string, WindowClass>& ProgramClasses()
{
    static std::map<std::string, WindowClass> classes;
    return classes;
}

}  // namespace

void RegisterBuiltinClass(const BuiltinClass& cls)
{
    WindowClass wc;
    wc.name = cls.name;
    wc.proc = cls.proc;
    wc.nativeControl = cls.nativeControl;
    BuiltinClasses()[KeyOf(cls.name)] = wc;
}

// The pointer leads into a map node. Later registrations don't move it, and nothing here erases a
// class, so it stays valid.
const WindowClass* FindWindowClass(const char* name)
{
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    const std::string key = KeyOf(name);
    for (auto* classes : {&ProgramClasses(), &BuiltinClasses()}) {
        const auto it = classes->find(key);
        if (it != classes->end())
            return &it->second;
    }
    return nullptr;
}

}  // namespace kv::win

using namespace kv::win;

ATOM RegisterClassA(const WNDCLASSA* wc)
{
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc)
        return 0;
    const std::string key = KeyOf(wc->lpszClassName);
    // Built-in names are not checked, so a program may register its own version of a control
    // class.
    if (ProgramClasses().count(key))
        return 0;  // ERROR_CLASS_ALREADY_EXISTS
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.proc = wc->lpfnWndProc;
    cls.icon = wc->hIcon;
    // A negative count becomes 0, since CreateWindowExA turns it into a size_t, where -1 would be
    // enormous.
    cls.windowExtra = wc->cbWndExtra > 0 ? wc->cbWndExtra : 0;
    ProgramClasses()[key] = cls;
    static ATOM nextAtom = 0xC000;
    return nextAtom++;
}

int GetClassNameA(HWND hWnd, LPSTR buffer, int size)
{
    const WindowRecord* rec = FindWindowRecord(hWnd);
    if (!rec || !buffer || size <= 0)
        return 0;
    // One byte is kept for the terminator: with size 5, "Button" gives "Butt" and returns 4.
    const size_t n = std::min(rec->className.size(), size_t(size - 1));
    std::memcpy(buffer, rec->className.data(), n);
    buffer[n] = '\0';
    return int(n);
}
