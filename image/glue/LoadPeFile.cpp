/*
 * Runs the window-free load and adds a message box when it fails.
 */
#include "image/glue/LoadPeFile.h"

#include "image/PeLoader.h"
#include "platform/mfc/app.h"

BOOL LoadPeFile(const char* path)
{
    const PeLoadResult result = LoadPeImage(path);
    if (!result.ok)
        AfxMessageBox(result.failure);
    return result.ok ? TRUE : FALSE;
}
