// Rectangle helpers. A rectangle holds its left and top edges and excludes its right and
// bottom ones.
#include "platform/win32/user.h"

// Builds, changes and compares rectangles through the caller's pointers; a null pointer makes a
// changing call return FALSE and leaves nothing written.
BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom)
{
    if (!rc)
        return FALSE;
    *rc = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL OffsetRect(LPRECT rc, int dx, int dy)
{
    if (!rc)
        return FALSE;
    rc->left += dx;
    rc->right += dx;
    rc->top += dy;
    rc->bottom += dy;
    return TRUE;
}

BOOL PtInRect(const RECT* rc, POINT pt)
{
    // From 0 to 10, 9 is inside and 10 is not.
    return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

BOOL IsRectEmpty(const RECT* rc)
{
    // Reversed edges count as empty too, as does null.
    return !rc || rc->right <= rc->left || rc->bottom <= rc->top;
}
