// Inside the host: the painting halves of the built-in controls, the toolkit widgets that show
// a control's state (controls/) and turn the user's input into what its logic needs.
#pragma once

#include <QWidget>
#include <string>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/host_driver.h"

namespace kv::win {

// A built-in class's painting half: the factory of its widget, a child of parentClient (the
// parent's client widget for a child window, which the host then gives the geometry,
// visibility and enabled state CreateWindowEx asks for; the frame of a top-level window, where
// it becomes the client area), and how the widget shows what the logic reports changed.
struct ControlWidgetClass {
    QWidget* (*create)(WindowRecord& rec, QWidget* parentClient) = nullptr;
    void (*show)(WindowRecord& rec, ControlChange what) = nullptr;
};
void RegisterControlWidget(const char* className, const ControlWidgetClass& cls);
// The painting half of the class a window was made of; nullptr for a class without one.
const ControlWidgetClass* ControlWidgetOf(const std::string& className);

// The painting halves of the classes whose logic keeps their state, registered at start-up.
void RegisterControlWidgets();
void RegisterButtonWidgets();
void RegisterStaticWidget();
void RegisterEditWidget();
void RegisterListBoxWidget();
void RegisterListViewWidget();

}  // namespace kv::win
