// The built-in controls' painting halves by class name, and the host's side of what the
// controls' logic asks of them.
#include "platform/win32/user/host/controls/control_widgets.h"

#include <map>

#include "platform/win32/user/host/qt_host.h"

namespace kv::win {
namespace {

std::map<std::string, ControlWidgetClass>& ControlWidgets()
{
    static std::map<std::string, ControlWidgetClass> classes;
    return classes;
}

}  // namespace

void RegisterControlWidget(const char* className, const ControlWidgetClass& cls)
{
    ControlWidgets()[className] = cls;
}

const ControlWidgetClass* ControlWidgetOf(const std::string& className)
{
    const auto it = ControlWidgets().find(className);
    return it == ControlWidgets().end() ? nullptr : &it->second;
}

void RegisterControlWidgets()
{
    RegisterButtonWidgets();
    RegisterStaticWidget();
    RegisterEditWidget();
    RegisterListBoxWidget();
    RegisterListViewWidget();
}

void QtHost::ControlChanged(HWND control, ControlChange what)
{
    WindowRecord* rec = FindWindowRecord(control);
    if (!rec || !ClientOf(*rec))
        return;
    if (const ControlWidgetClass* cls = ControlWidgetOf(rec->className); cls && cls->show)
        cls->show(*rec, what);
}

}  // namespace kv::win
