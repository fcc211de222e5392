// The two summary fields that do not come from the PE headers: the file's creation date and
// its file version. The texts come from pure functions of the file's path, which the main
// window calls from a worker thread; the command-line tool takes the version from the file it
// has mapped already.
#pragma once

#include <functional>

#include "platform/mfc/cstring.h"
#include "platform/win32/kernel.h"

// "%d-%d-%d" of the local year, month and day of `time`; a component whose conversion to
// local time fails is 0, so a time before 1970 or after the year 3000 reads 0-0-0.
CString DateText(__time64_t time);

// The text of the creation-date field: DateText of the file's creation time (its last write
// where the file system reports no creation), or "Unknown" when the file cannot be opened or
// its status read.
CString CreationDateText(const char* path);
// The same for a file already open (the caller's handle): the date of what was opened, not of
// what its path names now.
CString CreationDateText(HANDLE file);

// The FileVersion strings of the file's version resource, one per entry of its translation
// table, in table order, joined with nothing between them and cut at what the edit shows
// (image/EditText.h); "Unknown" when the file has no version resource (or it cannot be read);
// empty without translations or FileVersion strings. When `superseded` is given, it is asked
// before each string, and once it says true the lookup stops there: a text nobody will show.
CString GetFileVersionString(const char* path, const std::function<bool()>& superseded = {});
// The same text for a file already mapped: the `size` bytes at `image`.
CString ImageFileVersionString(const BYTE* image, uint64_t size);

