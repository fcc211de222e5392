/*
 * Keeps the one process-wide image state and replaces it whole, old view included.
 */
#include "image/ImageState.h"

#include "platform/win32/kernel.h"

ImageState image_state_detail::current;

const FileView& LoadedView() { return image_state_detail::current.view; }

void ReplaceImageState(const ImageState& next)
{
    ImageState& current = image_state_detail::current;
    // Reloading the same base must not unmap the view still in use.
    if (current.view.Base() && current.view.Base() != next.view.Base())
        UnmapViewOfFile(current.view.Base());
    current = next;
}

void EmptyImageState() { ReplaceImageState(ImageState()); }
