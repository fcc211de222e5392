// Version resources for the metadata tests: a VS_VERSIONINFO tree written node by node, and
// the resource section that leads to it (type 16, id 1, language 0x0409), added to a PE file
// through the fixture writer. Header-only: the worker's GUI tests use it too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/PeBuilder.h"

namespace kv::fixtures::version {

// One node: wLength, wValueLength, wType, the UTF-16 key, the value, the children, each
// aligned to 4 bytes. `length` replaces the computed wLength when it is not negative.
struct Node {
    std::u16string key;
    Bytes value;
    WORD valueLength = 0;
    WORD type = 0;
    std::vector<Node> children;
    int length = -1;
};

inline void Align4(Bytes& b)
{
    while (b.size() % 4)
        b.push_back(0);
}

inline void AppendWord(Bytes& b, WORD v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline Bytes Serialize(const Node& n)
{
    Bytes b(6, 0);
    for (char16_t c : n.key)
        AppendWord(b, c);
    AppendWord(b, 0);
    Align4(b);
    b.insert(b.end(), n.value.begin(), n.value.end());
    for (const Node& child : n.children) {
        Align4(b);
        const Bytes c = Serialize(child);
        b.insert(b.end(), c.begin(), c.end());
    }
    const WORD length = n.length >= 0 ? static_cast<WORD>(n.length) : static_cast<WORD>(b.size());
    b[0] = static_cast<uint8_t>(length);
    b[1] = static_cast<uint8_t>(length >> 8);
    b[2] = static_cast<uint8_t>(n.valueLength);
    b[3] = static_cast<uint8_t>(n.valueLength >> 8);
    b[4] = static_cast<uint8_t>(n.type);
    return b;
}

// A String: text value, its length in characters with the terminating zero.
inline Node Text(std::u16string key, const std::u16string& value)
{
    Node n{std::move(key), {}, static_cast<WORD>(value.size() + 1), 1, {}};
    for (char16_t c : value)
        AppendWord(n.value, c);
    AppendWord(n.value, 0);
    return n;
}

inline Node Table(std::u16string key, std::vector<Node> strings) { return {std::move(key), {}, 0, 1, std::move(strings)}; }
inline Node StringInfo(std::vector<Node> tables) { return {u"StringFileInfo", {}, 0, 1, std::move(tables)}; }

// VarFileInfo with its Translation array of (language, code page) pairs.
inline Node VarInfo(const std::vector<std::pair<WORD, WORD>>& translations)
{
    Node var{u"Translation", {}, static_cast<WORD>(4 * translations.size()), 0, {}};
    for (const auto& t : translations) {
        AppendWord(var.value, t.first);
        AppendWord(var.value, t.second);
    }
    return {u"VarFileInfo", {}, 0, 1, {var}};
}

// VS_VERSION_INFO with a VS_FIXEDFILEINFO whose file version is ms.ls.
inline Node Root(std::vector<Node> children, DWORD fileVersionMS = 0x00020003, DWORD fileVersionLS = 0x00040005)
{
    Node n{u"VS_VERSION_INFO", Bytes(52, 0), 52, 0, std::move(children)};
    const DWORD fields[] = {0xFEEF04BDu, 0x00010000u, fileVersionMS, fileVersionLS, fileVersionMS, fileVersionLS};
    for (size_t i = 0; i < 6; ++i)
        for (int k = 0; k < 4; ++k)
            n.value[4 * i + k] = static_cast<uint8_t>(fields[i] >> (8 * k));
    return n;
}

// The usual block: one translation (0409, 04b0) whose FileVersion is `fileVersion`.
inline Bytes OneTranslation(const std::u16string& fileVersion)
{
    return Serialize(Root({StringInfo({Table(u"040904b0", {Text(u"CompanyName", u"Korvane"),
                                                           Text(u"FileVersion", fileVersion)})}),
                           VarInfo({{0x0409, 0x04B0}})}));
}

// Offsets inside the resource section that ResourceSection lays out, for tests that damage it.
namespace at {
const size_t kRootCounts = 0x0C;  // NumberOfNamedEntries, NumberOfIdEntries of the root
const size_t kTypeEntry = 0x10;   // root entry: Name 16, OffsetToData 0x80000018
const size_t kNameEntry = 0x28;   // type directory entry: Name 1, OffsetToData 0x80000030
const size_t kLanguageEntry = 0x40;  // name directory entry: Name 0x0409, OffsetToData 0x48
const size_t kDataEntry = 0x48;   // OffsetToData (an RVA), Size, CodePage, Reserved
const size_t kBlock = 0x58;
}  // namespace at

inline void SetDword(Bytes& b, size_t offset, DWORD v)
{
    for (int k = 0; k < 4; ++k)
        b[offset + k] = static_cast<uint8_t>(v >> (8 * k));
}
inline void SetWord(Bytes& b, size_t offset, WORD v)
{
    b[offset] = static_cast<uint8_t>(v);
    b[offset + 1] = static_cast<uint8_t>(v >> 8);
}

// The resource section for a section at `rva`: three directories of one entry each, the data
// entry, then the block.
inline Bytes ResourceSection(DWORD rva, const Bytes& block, WORD type = 16)
{
    Bytes s(at::kBlock, 0);
    SetWord(s, at::kRootCounts + 2, 1);
    SetDword(s, at::kTypeEntry, type);
    SetDword(s, at::kTypeEntry + 4, 0x80000018u);
    SetWord(s, 0x18 + 0x0E, 1);
    SetDword(s, at::kNameEntry, 1);
    SetDword(s, at::kNameEntry + 4, 0x80000030u);
    SetWord(s, 0x30 + 0x0E, 1);
    SetDword(s, at::kLanguageEntry, 0x0409);
    SetDword(s, at::kLanguageEntry + 4, at::kDataEntry);
    SetDword(s, at::kDataEntry, rva + static_cast<DWORD>(at::kBlock));
    SetDword(s, at::kDataEntry + 4, static_cast<DWORD>(block.size()));
    s.insert(s.end(), block.begin(), block.end());
    return s;
}

const DWORD kResourceRva = 0x2000;

// A PE32 file whose resource directory is this section at kResourceRva.
inline PeBuilder WithResources(const Bytes& section)
{
    PeBuilder pe;
    pe.AddSectionWithData(".text", 0x1000, Bytes(0x10, 0xC3), 0x60000020);
    pe.AddSectionWithData(".rsrc", kResourceRva, section);
    pe.Directory(IMAGE_DIRECTORY_ENTRY_RESOURCE) = {kResourceRva, static_cast<DWORD>(section.size())};
    return pe;
}

inline PeBuilder WithVersion(const Bytes& block) { return WithResources(ResourceSection(kResourceRva, block)); }

// The same as a PE32+ file: a 240-byte optional header whose data directories begin at 112,
// and the section table after it. Nothing is where the 32-bit layout would look for it.
inline PeBuilder WithVersion64(const Bytes& block)
{
    const Bytes section = ResourceSection(kResourceRva, block);
    PeBuilder pe;
    const IMAGE_SECTION_HEADER rsrc = pe.AddSectionWithData(".rsrc", kResourceRva, section);
    pe.Optional().Magic = IMAGE_NT_OPTIONAL_HDR64_MAGIC;
    pe.Optional().NumberOfRvaAndSizes = 0;  // the 32-bit field's place is part of a 64-bit field
    pe.FileHeader().SizeOfOptionalHeader = 240;
    pe.FileHeader().Machine = 0x8664;
    const uint64_t optional = pe.Dos().e_lfanew + 24;
    pe.PutDword(optional + 108, IMAGE_NUMBEROF_DIRECTORY_ENTRIES);
    pe.PutDword(optional + 112 + 8 * IMAGE_DIRECTORY_ENTRY_RESOURCE, kResourceRva);
    pe.PutDword(optional + 112 + 8 * IMAGE_DIRECTORY_ENTRY_RESOURCE + 4, static_cast<DWORD>(section.size()));
    const auto* raw = reinterpret_cast<const uint8_t*>(&rsrc);
    pe.Put(optional + 240, Bytes(raw, raw + sizeof(rsrc)));
    return pe;
}

}  // namespace kv::fixtures::version
