// The Win32 subset the program is written against.
#pragma once

#include "platform/win32/wintypes.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/win32/gdi.h"
#include "platform/win32/commctl.h"
#include "platform/win32/commdlg.h"
#include "platform/win32/shellapi.h"
#include "platform/win32/verinfo.h"
#include "platform/win32/resources.h"
#include "platform/win32/codepage.h"
