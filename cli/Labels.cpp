/*
 * Finds the text that labels a dialog control from the positions in its dialog template,
 * preferring a STATIC on the control's row to one above it, and reads dialog captions.
 */
#include "cli/Labels.h"

#include <cstring>

#include "platform/win32/resources.h"

namespace {

const DialogItemTemplate* FindItem(const DialogTemplate& t, int id)
{
    for (size_t i = 0; i < t.itemCount; ++i) {
        if (t.items[i].id == id)
            return &t.items[i];
    }
    return nullptr;
}

bool IsLabel(const DialogItemTemplate& item) { return std::strcmp(item.className, "STATIC") == 0 && item.text; }

// Each one's vertical centre lies within the other: a label beside an edit, not beside a
// tall list that merely reaches its row.
bool SameRow(const DialogItemTemplate& a, const DialogItemTemplate& b)
{
    auto centreWithin = [](const DialogItemTemplate& p, const DialogItemTemplate& q) {
        // Doubled, so that an odd height loses no half: y 10 and cy 8 give 28, inside the 16 to 40
        // of y 8 and cy 12. A list at y 8 with cy 100 gives 116, beyond the 36 where the first one
        // ends.
        const int centre2 = 2 * p.y + p.cy;
        return centre2 >= 2 * q.y && centre2 <= 2 * (q.y + q.cy);
    };
    return centreWithin(a, b) && centreWithin(b, a);
}

bool ColumnsOverlap(const DialogItemTemplate& a, const DialogItemTemplate& b)
{
    // Strict on both sides, so columns that only touch do not overlap.
    return a.x < b.x + b.cx && b.x < a.x + a.cx;
}

}  // namespace

std::string ControlLabel(int dialogId, int controlId)
{
    const DialogTemplate* t = FindDialogResource(dialogId);
    const DialogItemTemplate* control = t ? FindItem(*t, controlId) : nullptr;
    if (!control)
        return {};
    const DialogItemTemplate* left = nullptr;   // on the row, starting to the left
    const DialogItemTemplate* above = nullptr;  // ending above, in the same columns
    for (size_t i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& item = t->items[i];
        if (!IsLabel(item))
            continue;
        // Comparing x also keeps a STATIC from being its own label. Of two candidates the one
        // starting further right wins, and on a tie the earlier one in the template.
        if (SameRow(item, *control) && item.x < control->x && (!left || item.x > left->x))
            left = &item;
        if (ColumnsOverlap(item, *control) && item.y + item.cy <= control->y && (!above || item.y > above->y))
            above = &item;
    }
    const DialogItemTemplate* label = left ? left : above;
    return label ? label->text : std::string();
}

std::string DialogCaption(int dialogId)
{
    const DialogTemplate* t = FindDialogResource(dialogId);
    return t && t->caption ? t->caption : std::string();
}
