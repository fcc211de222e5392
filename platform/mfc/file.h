// CFile, CFileStatus and CTime over the kernel's files.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/mfc/object.h"
#include "platform/win32/kernel.h"

class CTime {
public:
    CTime() = default;
    CTime(__time64_t t) : m_time(t) {}
    __time64_t GetTime() const { return m_time; }
    // Local calendar form; nullptr when the time cannot be converted.
    struct tm* GetLocalTm(struct tm* out) const;

private:
    __time64_t m_time = 0;
};

struct CFileStatus {
    CTime m_ctime;  // creation: the birth time where the file system reports one, else the last write
    CTime m_mtime;  // last write
    CTime m_atime;  // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    char m_szFullName[MAX_PATH] = {};
};

class CFileException;

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    CFile() = default;
    // A file handle already open, attached: it stays the caller's, not closed with this object.
    explicit CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}
    ~CFile() override;

    // Opens an existing file (modeCreate creates one). Only read access is supported.
    virtual BOOL Open(LPCSTR path, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // The open file's own status (whatever its path names now), with m_strFileName as the name.
    BOOL GetStatus(CFileStatus& status) const;
    static BOOL GetStatus(LPCSTR path, CFileStatus& status);
    ULONGLONG GetLength() const;
    UINT Read(void* buffer, UINT count);

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    BOOL m_bCloseOnDelete = TRUE;
    CString m_strFileName;
};
