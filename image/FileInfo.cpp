#include "image/FileInfo.h"

#include <cstring>
#include <functional>
#include <memory>

#include "image/EditText.h"
#include "platform/mfc/file.h"
#include "platform/win32/verinfo.h"

CString DateText(__time64_t time)
{
    // One conversion per component, day first; each may fail on its own.
    struct tm t {};
    const int day = _localtime64_s(&t, &time) == 0 ? t.tm_mday : 0;
    const int month = _localtime64_s(&t, &time) == 0 ? t.tm_mon + 1 : 0;
    const int year = _localtime64_s(&t, &time) == 0 ? t.tm_year + 1900 : 0;
    CString text;
    text.Format("%d-%d-%d", year, month, day);
    return text;
}

CString CreationDateText(const char* path)
{
    CFile file;
    // Read sharing: the loader may still hold its own handle on the file.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return "Unknown";
    return CreationDateText(file.m_hFile);
}

CString CreationDateText(HANDLE file)
{
    CFileStatus status;
    if (!CFile(file).GetStatus(status))
        return "Unknown";
    return DateText(status.m_ctime.GetTime());
}

namespace {

// The FileVersion strings of a block of GetFileVersionInfoA, in its translation table's order,
// as far as the edit shows them: a table can name one long string thousands of times. Stops
// early, with the text so far, once `superseded` says that nobody will show it.
CString FileVersionText(const BYTE* block, const std::function<bool()>& superseded = {})
{
    // The translation table: pairs of language and code page, four bytes each.
    BYTE* translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block, "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translations),
                        &length))
        length = 0;

    EditTextBuilder text;
    for (UINT i = 0; i < length / 4 && !text.Full(); ++i) {
        if (superseded && superseded())
            break;
        WORD pair[2];
        std::memcpy(pair, translations + 4 * i, sizeof(pair));
        char query[64];
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\FileVersion", pair[0], pair[1]);
        char* value = nullptr;
        UINT valueLength = 0;
        if (VerQueryValueA(block, query, reinterpret_cast<LPVOID*>(&value), &valueLength) && value)
            text.Append(value);
    }
    return CString(text.Text());
}

}  // namespace

CString GetFileVersionString(const char* path, const std::function<bool()>& superseded)
{
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &unused);
    if (size == 0)
        return "Unknown";
    std::unique_ptr<BYTE[]> block(new BYTE[size]);
    // A block whose size was known but that cannot be read after all (the file changed in
    // between) reads as a file without a version resource.
    if (!GetFileVersionInfoA(path, 0, size, block.get()))
        return "Unknown";
    return FileVersionText(block.get(), superseded);
}

CString ImageFileVersionString(const BYTE* image, uint64_t size)
{
    const std::vector<BYTE> block = GetImageVersionInfo(image, size);
    return block.empty() ? CString("Unknown") : FileVersionText(block.data());
}
