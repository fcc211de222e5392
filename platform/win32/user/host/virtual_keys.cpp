// Virtual-key codes and the toolkit's keys.
#include <Qt>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

struct KeyPair {
    int vk;
    int qt;
};
// Searched in both directions. Each code and each key stands in one row only, so a pair converts
// back to itself.
constexpr KeyPair kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},     {VK_RETURN, Qt::Key_Return},
    {VK_SHIFT, Qt::Key_Shift},    {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt},
    {VK_ESCAPE, Qt::Key_Escape},  {VK_SPACE, Qt::Key_Space}, {VK_LEFT, Qt::Key_Left},
    {VK_UP, Qt::Key_Up},          {VK_RIGHT, Qt::Key_Right}, {VK_DOWN, Qt::Key_Down},
    {VK_PRIOR, Qt::Key_PageUp},   {VK_NEXT, Qt::Key_PageDown},   {VK_END, Qt::Key_End},
    {VK_HOME, Qt::Key_Home},      {VK_INSERT, Qt::Key_Insert},   {VK_DELETE, Qt::Key_Delete},
};

}  // namespace

int VirtualKeyOf(int qtKey)
{
    // The toolkit reports Shift+Tab as a key of its own. It folds onto VK_TAB one way only:
    // QtKeyOf(VK_TAB) gives Key_Tab.
    if (qtKey == Qt::Key_Backtab)
        return VK_TAB;
    // The keypad's Enter, which likewise comes back as Key_Return.
    if (qtKey == Qt::Key_Enter)
        return VK_RETURN;
    for (const KeyPair& k : kKeys) {
        if (k.qt == qtKey)
            return k.vk;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;  // the same codes
    // Both ranges are consecutive, so the offset carries over: F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    // 0 means the key has no counterpart here.
    return 0;
}

int QtKeyOf(int vk)
{
    for (const KeyPair& k : kKeys) {
        if (k.vk == vk)
            return k.qt;
    }
    // Capitals only: 'a' (0x61) is no letter key's code and ends at 0.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    return 0;
}

}  // namespace kv::win
