#include "cli/FileList.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Join(const std::string& folder, const char* name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Why an entry found in a folder is not dumped, or nullptr for a regular file or a folder.
const char* PassedOver(mode_t mode)
{
    if (S_ISLNK(mode))
        return "skipped: a symbolic link, not followed";
    if (S_ISFIFO(mode))
        return "skipped: a FIFO, not a regular file";
    if (S_ISSOCK(mode))
        return "skipped: a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "skipped: a device, not a regular file";
    if (!S_ISREG(mode) && !S_ISDIR(mode))
        return "skipped: not a regular file";
    return nullptr;
}

// The names in the open folder `fd`, in byte order (the same in every locale).
std::vector<std::string> Names(int fd, const std::string& folder, const PathVisitor& visitor)
{
    std::vector<std::string> names;
    const int own = ::dup(fd);  // closedir closes what it reads
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0)
            ::close(own);
        visitor.note(folder, std::string("cannot read the folder: ") + std::strerror(errno), true);
        return names;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        visitor.note(folder, std::string("cannot read the whole folder: ") + std::strerror(readError), true);
    std::sort(names.begin(), names.end());
    return names;
}

const int kOpenFlags = O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

// Walks the folder open as `fd`, which it owns, and returns it open again, or -1 when it
// cannot be found again. Only the folder being read is held open: a subfolder's walk closes its
// parent and finds it again by its "..", so a deep tree holds no descriptors.
int Walk(int fd, const std::string& folder, const PathVisitor& visitor)
{
    struct stat self;
    if (::fstat(fd, &self) != 0) {
        visitor.note(folder, std::string("cannot read the folder: ") + std::strerror(errno), true);
        return fd;
    }
    for (const std::string& name : Names(fd, folder, visitor)) {
        const std::string path = Join(folder, name.c_str());
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            visitor.note(path, std::string("cannot read its status: ") + std::strerror(errno), true);
            continue;
        }
        if (const char* why = PassedOver(st.st_mode)) {
            visitor.note(path, why, false);
            continue;
        }
        if (visitor.checked)
            visitor.checked(path);
        // What is opened is checked again by its descriptor: a link swapped in is not
        // followed (ELOOP), a FIFO does not block the open and is refused by its status.
        const bool folderEntry = S_ISDIR(st.st_mode);
        const int opened = ::openat(fd, name.c_str(), kOpenFlags | (folderEntry ? O_DIRECTORY : O_NONBLOCK));
        if (opened < 0 && (errno == ELOOP || errno == ENOTDIR)) {
            // A link (not followed) or anything but a folder now stands there; say which.
            const bool link = ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            visitor.note(path, link ? PassedOver(S_IFLNK) : "skipped: changed while its folder was read", false);
            continue;
        }
        if (opened >= 0) {
            const char* refused = ::fstat(opened, &st) != 0             ? "skipped: its status cannot be read"
                                  : PassedOver(st.st_mode)              ? PassedOver(st.st_mode)
                                  : S_ISDIR(st.st_mode) != folderEntry ? "skipped: changed while its folder was read"
                                                                        : nullptr;
            if (refused) {
                ::close(opened);
                visitor.note(path, refused, false);
                continue;
            }
        }
        if (!folderEntry) {
            const OpenedFile file{opened, opened < 0 ? errno : 0};
            visitor.file(path, &file);
            continue;
        }
        if (opened < 0) {
            visitor.note(path, std::string("cannot read the folder: ") + std::strerror(errno), true);
            continue;
        }
        ::close(fd);
        const int child = Walk(opened, path, visitor);
        if (child < 0)
            return -1;
        fd = ::openat(child, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(child);
        struct stat again;
        if (fd < 0 || ::fstat(fd, &again) != 0 || again.st_dev != self.st_dev || again.st_ino != self.st_ino) {
            if (fd >= 0)
                ::close(fd);
            visitor.note(folder, "moved while it was walked: the rest of it is not walked", true);
            return -1;
        }
    }
    return fd;
}

}  // namespace

void VisitPath(const std::string& path, const PathVisitor& visitor)
{
    // Named, a link to a folder is followed.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        visitor.file(path, nullptr);
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        visitor.note(path, std::string("cannot read the folder: ") + std::strerror(errno), true);
        return;
    }
    const int walked = Walk(fd, path, visitor);
    if (walked >= 0)
        ::close(walked);
}

bool VisitList(std::FILE* list, const std::string& name, const PathVisitor& visitor, std::string& error)
{
    // Read by the descriptor, not by the stream: each line is dumped as soon as it arrives
    // from a pipe, and no read waits for a whole buffer.
    const int fd = ::fileno(list);
    const size_t longest = PATH_MAX - 1;  // a path's bytes, without its terminating NUL
    std::string line;
    line.reserve(longest);
    bool tooLong = false, nul = false;
    uint64_t number = 1;
    auto endLine = [&] {
        const std::string where = name + ":" + std::to_string(number);
        if (tooLong)
            visitor.note(where, "skipped: a line longer than a path can be (PATH_MAX, " + std::to_string(PATH_MAX) + " bytes)",
                         true);
        else if (nul)
            visitor.note(where, "skipped: a line holding a NUL byte", true);
        else if (!line.empty())
            VisitPath(line, visitor);
        line.clear();
        tooLong = nul = false;
        ++number;
    };
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        for (size_t at = 0; at < static_cast<size_t>(n);) {
            const char* begin = chunk + at;
            const char* newline = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(n) - at));
            const size_t length = static_cast<size_t>((newline ? newline : chunk + n) - begin);
            nul = nul || std::memchr(begin, '\0', length) != nullptr;
            tooLong = tooLong || line.size() + length > longest;
            if (!tooLong)
                line.append(begin, length);
            at += length;
            if (newline) {
                endLine();
                ++at;
            }
        }
    }
    if (!line.empty() || tooLong || nul)  // the last line, without its line break
        endLine();
    return true;
}
