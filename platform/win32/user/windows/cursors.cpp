// Cursors: the program only names the standard arrow, which the toolkit draws anyway.
#include "platform/win32/user.h"
