#include "cli/FileList.h"

#include <dirent.h>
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

void Walk(const std::string& folder, const PathVisitor& visitor)
{
    // One folder's names at a time, read and closed before going deeper, so a deep tree
    // holds no descriptors.
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        visitor.note(folder, std::string("cannot read the folder: ") + std::strerror(errno), true);
        return;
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
    std::sort(names.begin(), names.end());  // byte order, the same in every locale

    for (const std::string& name : names) {
        const std::string path = Join(folder, name.c_str());
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            visitor.note(path, std::string("cannot read its status: ") + std::strerror(errno), true);
        } else if (const char* why = PassedOver(st.st_mode)) {
            visitor.note(path, why, false);
        } else if (S_ISDIR(st.st_mode)) {
            Walk(path, visitor);
        } else {
            visitor.file(path);
        }
    }
}

}  // namespace

void VisitPath(const std::string& path, const PathVisitor& visitor)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        Walk(path, visitor);
    else
        visitor.file(path);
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
            const size_t length = (newline ? newline : chunk + n) - begin;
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
