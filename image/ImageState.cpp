/*
 * Keeps the current ImageState, one per process or per thread, and swaps it whole; only
 * ReplaceImageState unmaps the outgoing view, while lending and taking leave that to the caller.
 */
#include "image/ImageState.h"

#include "platform/win32/kernel.h"

#ifdef KV_IMAGE_STATE_PER_THREAD
thread_local ImageState image_state_detail::current;
#else
ImageState image_state_detail::current;
#endif

const FileView& LoadedView() { return image_state_detail::current.view; }

// With section VA 0x2000 and raw 0x600, RVA 0x2010 gives 0x610.
DWORD ImportTableOffset(DWORD rva) { return SectionRelativeOffset(rva, g_dwImportSectionVA, g_dwImportSectionRaw); }
DWORD ExportTableOffset(DWORD rva) { return SectionRelativeOffset(rva, g_dwExportSectionVA, g_dwExportSectionRaw); }

void ReplaceImageState(const ImageState& next)
{
    ImageState& current = image_state_detail::current;
    // The same base again must stay mapped, as next still points into it.
    if (current.view.Base() && current.view.Base() != next.view.Base())
        UnmapViewOfFile(current.view.Base());
    current = next;
}

void EmptyImageState() { ReplaceImageState(ImageState()); }

LentImageState::LentImageState(const ImageState& lent) { image_state_detail::current = lent; }
// Plain assignment, because EmptyImageState would unmap the lender's view.
LentImageState::~LentImageState() { image_state_detail::current = ImageState(); }

ImageState TakeImageState()
{
    ImageState taken = image_state_detail::current;
    image_state_detail::current = ImageState();
    return taken;
}
