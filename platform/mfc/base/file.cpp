// CFile over the kernel's read-only files; CFileStatus from statx, so that the creation time
// is the file's birth time where the file system records one.
#include "platform/mfc/file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/win32/codepage.h"
#include "platform/win32/kernel/handles.h"

struct tm* CTime::GetLocalTm(struct tm* out) const
{
    // The null test comes first, so the conversion never runs without a buffer; _localtime64_s
    // returns 0 on success, and the caller gets its own buffer back.
    return out && _localtime64_s(out, &m_time) == 0 ? out : nullptr;
}

CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete)
        Close();
}

BOOL CFile::Open(LPCSTR path, UINT openFlags, CFileException* error)
{
    // An object that already holds a handle refuses a second Open, since overwriting m_hFile would
    // lose the first handle.
    if (m_hFile != INVALID_HANDLE_VALUE || !path)
        return FALSE;
    // The kernel gives read access only; a request to write or create fails there.
    const DWORD access = (openFlags & (modeWrite | modeReadWrite)) ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // The mask 0x70 isolates the sharing bits: typeBinary | shareDenyWrite is 0x8020, which leaves
    // 0x20 and selects FILE_SHARE_READ. shareCompat and shareDenyNone keep both rights.
    switch (openFlags & 0x70) {
    case shareExclusive:
        share = 0;
        break;
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    default:
        break;
    }
    // modeNoTruncate counts only together with modeCreate: 0x3000 gives OPEN_ALWAYS, 0x1000
    // CREATE_ALWAYS, and 0x2000 alone OPEN_EXISTING.
    const DWORD creation =
        (openFlags & modeCreate) ? ((openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;

    HANDLE h = CreateFileA(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    // The members change only after success, so a failed Open leaves the object closed and ready
    // for another try.
    m_hFile = h;
    m_strFileName = path;
    return TRUE;
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFileName.Empty();
}

namespace {

// The fields statx tells, for both forms of GetStatus; the name is the caller's.
void FillStatus(const struct statx& st, CFileStatus& status)
{
    status.m_mtime = CTime(st.stx_mtime.tv_sec);
    status.m_atime = CTime(st.stx_atime.tv_sec);
    // Where the file system keeps no birth time, the last write stands in for the creation.
    status.m_ctime = (st.stx_mask & STATX_BTIME) ? CTime(st.stx_btime.tv_sec) : status.m_mtime;
    status.m_size = st.stx_size;
    status.m_attribute = 0;
    if (S_ISDIR(st.stx_mode))
        status.m_attribute |= FILE_ATTRIBUTE_DIRECTORY;
    if ((st.stx_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        status.m_attribute |= FILE_ATTRIBUTE_READONLY;
}

void FillFullName(LPCSTR path, CFileStatus& status)
{
    char full[PATH_MAX];
    const std::string name = ::realpath(kv::PathToUtf8(path).c_str(), full) ? kv::Utf8ToPath(full) : std::string(path);
    std::memset(status.m_szFullName, 0, sizeof(status.m_szFullName));
    std::strncpy(status.m_szFullName, name.c_str(), sizeof(status.m_szFullName) - 1);
}

}  // namespace

BOOL CFile::GetStatus(CFileStatus& status) const
{
    const auto object = kv::kernel::FindObject(m_hFile, kv::kernel::KernelObject::Kind::File);
    struct statx st;
    if (!object || ::statx(object->descriptor->fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT,
                           STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return FALSE;
    FillStatus(st, status);
    FillFullName(m_strFileName, status);
    return TRUE;
}

BOOL CFile::GetStatus(LPCSTR path, CFileStatus& status)
{
    if (!path)
        return FALSE;
    const std::string utf8 = kv::PathToUtf8(path);
    struct statx st;
    if (::statx(AT_FDCWD, utf8.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return FALSE;
    FillStatus(st, status);
    FillFullName(path, status);
    return TRUE;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size{};
    // A failed query and an empty file both give 0.
    return GetFileSizeEx(m_hFile, &size) ? static_cast<ULONGLONG>(size.QuadPart) : 0;
}

UINT CFile::Read(void* buffer, UINT count)
{
    DWORD read = 0;
    return ReadFile(m_hFile, buffer, count, &read, nullptr) ? read : 0;
}
