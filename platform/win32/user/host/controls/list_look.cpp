// The classic look of the list box and the list view.
#include <QPalette>

#include "platform/win32/user/host/controls/list_look.h"

namespace kv::win {

void ApplyListControlLook(QFrame* list, DWORD style, DWORD exStyle)
{
    // The client edge is tested first, so a list with both styles gets the sunken frame and no
    // line.
    if (exStyle & WS_EX_CLIENTEDGE) {
        list->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    } else if (style & WS_BORDER) {
        list->setFrameStyle(QFrame::Box | QFrame::Plain);
        list->setLineWidth(1);
    } else {
        list->setFrameStyle(QFrame::NoFrame);
    }

    QPalette pal = list->palette();
    // The disabled group keeps the toolkit's colours. A caller wanting other colours without focus
    // must set them after this call, as ListView does for its grey selection.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::black);
        pal.setColor(group, QPalette::WindowText, Qt::black);
        pal.setColor(group, QPalette::Highlight, QColor(0x00, 0x00, 0x80));
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    list->setPalette(pal);
}

}  // namespace kv::win
