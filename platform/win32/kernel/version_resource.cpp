#include "platform/win32/kernel/version_resource.h"

#include "platform/win32/byteview.h"
#include "platform/win32/kernel.h"
#include "platform/win32/pe.h"

namespace kv::kernel {

namespace {

const DWORD kSubdirectoryFlag = 0x80000000u;
const DWORD kRtVersion = 16;
const DWORD kVsVersionInfo = 1;
// Offsets inside the optional header of NumberOfRvaAndSizes and of the data directories.
const uint64_t kPe32RvaCount = 92, kPe32Directories = 96;
const uint64_t kPe64RvaCount = 108, kPe64Directories = 112;

class Lookup {
public:
    explicit Lookup(ByteView image) : m_image(image) {}

    bool Run(uint64_t& offset, DWORD& length);

private:
    bool ReadHeaders();
    // The file offset of `length` bytes at an RVA: in the first section whose virtual range
    // holds the RVA, starting inside that section's raw data, and inside the file.
    bool RvaToOffset(uint64_t rva, uint64_t length, uint64_t& offset) const;
    // The entry of the directory at `directory` (an offset from the resource root) with this
    // id, or its first entry when id is `kFirst`.
    bool FindEntry(DWORD directory, DWORD id, IMAGE_RESOURCE_DIRECTORY_ENTRY& entry) const;

    static const DWORD kFirst = 0xFFFFFFFFu;

    ByteView m_image;
    uint64_t m_sectionTable = 0;
    WORD m_sectionCount = 0;
    DWORD m_resourceRva = 0;
};

bool Lookup::ReadHeaders()
{
    IMAGE_DOS_HEADER dos;
    if (!m_image.Read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew < 0)
        return false;
    const uint64_t nt = static_cast<uint64_t>(dos.e_lfanew);
    DWORD signature = 0;
    IMAGE_FILE_HEADER file;
    WORD magic = 0;
    if (!m_image.Read(nt, signature) || signature != IMAGE_NT_SIGNATURE || !m_image.Read(nt + 4, file) ||
        !m_image.Read(nt + 24, magic))
        return false;

    const uint64_t optional = nt + 24;
    uint64_t rvaCountAt = 0, directoriesAt = 0;
    if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        rvaCountAt = kPe32RvaCount;
        directoriesAt = kPe32Directories;
    } else if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
        rvaCountAt = kPe64RvaCount;
        directoriesAt = kPe64Directories;
    } else {
        return false;
    }
    // The resource entry counts only when the header says it has one, within its own size.
    const uint64_t resourceEntryAt = directoriesAt + IMAGE_DIRECTORY_ENTRY_RESOURCE * sizeof(IMAGE_DATA_DIRECTORY);
    DWORD rvaCount = 0;
    IMAGE_DATA_DIRECTORY resources;
    if (!m_image.Read(optional + rvaCountAt, rvaCount) || rvaCount <= IMAGE_DIRECTORY_ENTRY_RESOURCE ||
        resourceEntryAt + sizeof(IMAGE_DATA_DIRECTORY) > file.SizeOfOptionalHeader ||
        !m_image.Read(optional + resourceEntryAt, resources) || resources.VirtualAddress == 0)
        return false;

    m_sectionTable = optional + file.SizeOfOptionalHeader;
    m_sectionCount = file.NumberOfSections;
    m_resourceRva = resources.VirtualAddress;
    return m_image.Holds(m_sectionTable, uint64_t(m_sectionCount) * sizeof(IMAGE_SECTION_HEADER));
}

bool Lookup::RvaToOffset(uint64_t rva, uint64_t length, uint64_t& offset) const
{
    if (rva > 0xFFFFFFFFu)  // beyond the 32-bit address space of the image
        return false;
    const auto s = FindSection(m_image, m_sectionTable, m_sectionCount, [rva](const IMAGE_SECTION_HEADER& h) {
        const uint64_t span = h.Misc.VirtualSize ? h.Misc.VirtualSize : h.SizeOfRawData;
        return rva >= h.VirtualAddress && rva - h.VirtualAddress < span;
    });
    if (!s)
        return false;
    // As Windows reads a file loaded as data: the start must lie in the section's raw data,
    // and the bytes are read on from the file, past the raw size, as far as the file holds them.
    const uint64_t delta = rva - s->VirtualAddress;
    if (delta >= s->SizeOfRawData)
        return false;
    offset = uint64_t(s->PointerToRawData) + delta;
    return m_image.Holds(offset, length);
}

bool Lookup::FindEntry(DWORD directory, DWORD id, IMAGE_RESOURCE_DIRECTORY_ENTRY& entry) const
{
    const uint64_t rva = uint64_t(m_resourceRva) + directory;
    uint64_t at = 0;
    IMAGE_RESOURCE_DIRECTORY dir;
    if (!RvaToOffset(rva, sizeof(dir), at) || !m_image.Read(at, dir))
        return false;
    // All of the entries must be there: a count that runs past the data ends the lookup.
    const uint64_t count = uint64_t(dir.NumberOfNamedEntries) + dir.NumberOfIdEntries;
    uint64_t entries = 0;
    if (count == 0 || !RvaToOffset(rva + sizeof(dir), count * sizeof(entry), entries))
        return false;
    if (id == kFirst)
        return m_image.Read(entries, entry);
    // Named entries come first; ids are looked for among the id entries only.
    for (uint64_t i = dir.NumberOfNamedEntries; i < count; ++i) {
        if (m_image.Read(entries + i * sizeof(entry), entry) && entry.Name == id)
            return true;
    }
    return false;
}

bool Lookup::Run(uint64_t& offset, DWORD& length)
{
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    if (!ReadHeaders())
        return false;

    // Exactly three levels: type, name, language. Each step must be of the expected kind, so
    // a tree whose entries point back at a directory cannot lead the walk round in circles.
    IMAGE_RESOURCE_DIRECTORY_ENTRY type, name, language;
    if (!FindEntry(0, kRtVersion, type)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    if (!(type.OffsetToData & kSubdirectoryFlag) ||
        !FindEntry(type.OffsetToData & ~kSubdirectoryFlag, kVsVersionInfo, name) ||
        !(name.OffsetToData & kSubdirectoryFlag) ||
        !FindEntry(name.OffsetToData & ~kSubdirectoryFlag, kFirst, language) ||
        (language.OffsetToData & kSubdirectoryFlag))
        return false;

    IMAGE_RESOURCE_DATA_ENTRY data;
    uint64_t at = 0;
    if (!RvaToOffset(uint64_t(m_resourceRva) + language.OffsetToData, sizeof(data), at) || !m_image.Read(at, data) ||
        data.Size == 0 || !RvaToOffset(data.OffsetToData, data.Size, offset))
        return false;
    length = data.Size;
    SetLastError(ERROR_SUCCESS);
    return true;
}

}  // namespace

bool LocateVersionResource(const BYTE* image, uint64_t size, uint64_t& offset, DWORD& length)
{
    return Lookup(ByteView(image, size)).Run(offset, length);
}

bool CopyVersionResource(const BYTE* image, uint64_t size, std::vector<BYTE>& resource)
{
    resource.clear();
    uint64_t offset = 0;
    DWORD length = 0;
    if (!LocateVersionResource(image, size, offset, length))
        return false;
    const DWORD kept = length < kLargestVersionResource ? length : kLargestVersionResource;
    resource.assign(image + offset, image + offset + kept);
    return true;
}

bool ReadVersionResource(const char* path, std::vector<BYTE>& resource)
{
    resource.clear();
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    HANDLE mapping = nullptr;
    const BYTE* view = nullptr;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
        mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping)
        view = static_cast<const BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    const DWORD openError = GetLastError();
    if (mapping)
        CloseHandle(mapping);
    CloseHandle(file);
    if (!view) {
        // An empty file holds no resource, like any other file without one.
        SetLastError(size.QuadPart == 0 ? DWORD(ERROR_RESOURCE_DATA_NOT_FOUND) : openError);
        return false;
    }

    const bool found = CopyVersionResource(view, static_cast<uint64_t>(size.QuadPart), resource);
    const DWORD error = GetLastError();
    UnmapViewOfFile(view);
    SetLastError(error);
    return found;
}

}  // namespace kv::kernel
