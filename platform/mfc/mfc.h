// The MFC subset the program is written against. No Qt below this line: the framework
// forwards to the Win32 subset.
#pragma once

#include "platform/win32/win32.h"
#include "platform/mfc/object.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/msgmap.h"
#include "platform/mfc/gdiobj.h"
#include "platform/mfc/wnd.h"
#include "platform/mfc/controls.h"
#include "platform/mfc/app.h"
#include "platform/mfc/filedialog.h"
#include "platform/mfc/file.h"
