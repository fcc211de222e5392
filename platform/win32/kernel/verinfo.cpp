// GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA over the version resource
// that version_resource.cpp finds.
//
// The block: the VS_VERSIONINFO as the file holds it, its root length cut to the bytes that
// are there, padded to 4 bytes; then the strings area: a signature, the number of strings, one
// (value offset, text offset) pair per string value of StringFileInfo, and the texts in the
// program's code page, each zero-terminated. The ANSI query must hand out code-page text that
// lives as long as the block, and the block is the only storage the caller keeps.
#include "platform/win32/verinfo.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/byteview.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"
#include "platform/win32/kernel/version_resource.h"

namespace {

const DWORD kStringsSignature = 0x5341564Bu;  // "KVAS"
const size_t kNodeHeader = 6;                  // wLength, wValueLength, wType
const size_t kStringsHeader = 8;               // signature, count
const size_t kStringEntry = 8;                 // value offset, text offset
const WORD kTextValue = 1;

size_t Align4(size_t n) { return (n + 3) & ~size_t(3); }

DWORD DwordAt(const BYTE* p)
{
    DWORD v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
WORD WordAt(const BYTE* p)
{
    WORD v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
void PutDword(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(v >> (8 * i)));
}
void PutWord(BYTE* p, WORD v) { std::memcpy(p, &v, sizeof(v)); }

// ---- UTF-16 text: keys and values are UTF-16; the caller's path and the values it gets are
// in the program's code page, reached through UTF-8.
std::string Utf16ToUtf8(const std::u16string& in)
{
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;  // an unpaired surrogate
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Decodes well-formed UTF-8 (what AnsiToUtf8 gives); a stray byte becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& in)
{
    std::u16string out;
    for (size_t i = 0; i < in.size();) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        const bool valid = b < 0x80 || (b >> 5) == 0x6 || (b >> 4) == 0xE || (b >> 3) == 0x1E;
        const size_t extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : 3;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = valid && i + extra < in.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(in[i + k]);
            ok = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        if (!ok) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        i += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// Keys compare without regard to the case of Latin letters.
bool SameKey(const std::u16string& a, const std::u16string& b)
{
    auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
               return fold(x) == fold(y);
           });
}

// ---- the VS_VERSIONINFO tree. Each node: wLength, wValueLength, wType, the UTF-16 key and
// its zero, padding to 4 bytes, the value, padding, the children; all inside wLength, which
// must itself lie inside the parent.
struct Node {
    size_t end = 0;
    WORD type = 0;
    std::u16string key;
    size_t value = 0;       // offset of the value
    size_t valueBytes = 0;  // as much of the declared value as the node holds
    size_t children = 0;    // offset of the first child
};

// `tree` is the VS_VERSIONINFO, as long as its root says.
bool ParseNode(const kv::ByteView& tree, size_t offset, size_t limit, Node& node)
{
    if (offset > limit || limit - offset < kNodeHeader || !tree.Holds(offset, kNodeHeader))
        return false;
    const WORD length = tree.Get<WORD>(offset);
    if (length < kNodeHeader || length > limit - offset)
        return false;
    node.end = offset + length;
    const WORD valueLength = tree.Get<WORD>(offset + 2);
    node.type = tree.Get<WORD>(offset + 4);
    node.key.clear();
    size_t p = offset + kNodeHeader;
    for (;; p += 2) {
        if (p + 2 > node.end || !tree.Holds(p, 2))
            return false;  // the key has no zero inside the node
        const char16_t unit = tree.Get<WORD>(p);
        if (unit == 0)
            break;
        node.key += unit;
    }
    node.value = std::min(Align4(p + 2), node.end);
    // A text value's length counts UTF-16 characters, a binary value's counts bytes.
    const size_t declared = node.type == kTextValue ? size_t(valueLength) * 2 : valueLength;
    node.valueBytes = std::min(declared, node.end - node.value);
    node.children = std::min(Align4(node.value + node.valueBytes), node.end);
    return true;
}

// Calls visit(child) for each child in order while it returns true; a child that does not
// fit ends the walk. Every step moves forward by at least a node header.
template <class Visit>
void ForEachChild(const kv::ByteView& tree, const Node& parent, Visit visit)
{
    Node child;
    for (size_t at = parent.children; at < parent.end && ParseNode(tree, at, parent.end, child);
         at = Align4(child.end)) {
        if (!visit(child))
            return;
    }
}

bool FindChild(const kv::ByteView& tree, const Node& parent, const std::u16string& key, Node& found)
{
    bool hit = false;
    ForEachChild(tree, parent, [&](const Node& child) {
        hit = SameKey(child.key, key);
        if (hit)
            found = child;
        return !hit;
    });
    return hit;
}

const std::u16string kStringFileInfo = u"StringFileInfo";

// A string value (a String node under a StringTable under StringFileInfo) in the code page.
std::string ValueText(const kv::ByteView& tree, const Node& node)
{
    std::u16string text;
    for (size_t p = node.value; p + 2 <= node.value + node.valueBytes && tree.Holds(p, 2); p += 2) {
        const char16_t unit = tree.Get<WORD>(p);
        if (unit == 0)
            break;
        text += unit;
    }
    return kv::Utf8ToAnsi(Utf16ToUtf8(text));
}

// ---- the block
struct StringValue {
    size_t value;
    std::string text;
};

// The block for a version resource; empty when the resource cannot hold a root node.
std::vector<BYTE> MakeBlock(std::vector<BYTE> block)
{
    if (block.size() < kNodeHeader)
        return {};
    const size_t rootLength = std::min<size_t>(WordAt(block.data()), block.size());
    if (rootLength < kNodeHeader)
        return {};
    block.resize(Align4(rootLength), 0);
    PutWord(block.data(), static_cast<WORD>(rootLength));

    std::vector<StringValue> strings;
    Node root;
    const kv::ByteView tree(block.data(), rootLength);
    if (ParseNode(tree, 0, rootLength, root)) {
        ForEachChild(tree, root, [&](const Node& info) {
            if (SameKey(info.key, kStringFileInfo))
                ForEachChild(tree, info, [&](const Node& table) {
                    ForEachChild(tree, table, [&](const Node& str) {
                        strings.push_back({str.value, ValueText(tree, str)});
                        return true;
                    });
                    return true;
                });
            return true;
        });
    }

    PutDword(block, kStringsSignature);
    PutDword(block, static_cast<DWORD>(strings.size()));
    size_t text = block.size() + strings.size() * kStringEntry;
    for (const StringValue& s : strings) {
        PutDword(block, static_cast<DWORD>(s.value));
        PutDword(block, static_cast<DWORD>(text));
        text += s.text.size() + 1;
    }
    for (const StringValue& s : strings)
        block.insert(block.end(), s.text.c_str(), s.text.c_str() + s.text.size() + 1);
    block.resize(Align4(block.size()), 0);
    return block;
}

// The code-page text of the string value at `value`, or nullptr.
const char* FindText(const BYTE* block, size_t rootLength, size_t value)
{
    const BYTE* area = block + Align4(rootLength);
    if (DwordAt(area) != kStringsSignature)
        return nullptr;
    const DWORD count = DwordAt(area + 4);
    for (DWORD i = 0; i < count; ++i) {
        const BYTE* entry = area + kStringsHeader + size_t(i) * kStringEntry;
        if (DwordAt(entry) == value)
            return reinterpret_cast<const char*>(block + DwordAt(entry + 4));
    }
    return nullptr;
}

std::vector<BYTE> BlockOfResource(std::vector<BYTE> resource)
{
    std::vector<BYTE> block = MakeBlock(std::move(resource));
    if (block.empty())
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return block;
}

std::vector<BYTE> BlockOf(LPCSTR path)
{
    std::vector<BYTE> resource;
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    if (!kv::kernel::ReadVersionResource(path, resource))
        return {};
    return BlockOfResource(std::move(resource));
}

}  // namespace

std::vector<BYTE> GetImageVersionInfo(const BYTE* image, uint64_t size)
{
    std::vector<BYTE> resource;
    if (!kv::kernel::CopyVersionResource(image, size, resource))
        return {};
    return BlockOfResource(std::move(resource));
}

DWORD GetFileVersionInfoSizeA(LPCSTR path, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    return static_cast<DWORD>(BlockOf(path).size());
}

BOOL GetFileVersionInfoA(LPCSTR path, DWORD handle, DWORD length, LPVOID data)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<BYTE> block = BlockOf(path);
    if (block.empty())
        return FALSE;
    if (length < block.size()) {
        // What fits of the resource, its root length cut to match, and an empty strings area.
        const size_t room = length & ~size_t(3);
        if (room < Align4(kNodeHeader) + kStringsHeader) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        const size_t kept = std::min<size_t>(WordAt(block.data()), room - kStringsHeader);
        block.resize(kept);
        block.resize(Align4(kept), 0);
        PutWord(block.data(), static_cast<WORD>(kept));
        PutDword(block, kStringsSignature);
        PutDword(block, 0);
    }
    std::memcpy(data, block.data(), block.size());
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID blockPtr, LPCSTR subBlock, LPVOID* buffer, PUINT length)
{
    if (!blockPtr || !subBlock || !buffer || !length) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const BYTE* block = static_cast<const BYTE*>(blockPtr);
    // The tree is as long as its root says: a block of GetFileVersionInfoA holds that much.
    const size_t rootLength = WordAt(block);
    const kv::ByteView tree(block, rootLength);
    Node node;
    if (!ParseNode(tree, 0, rootLength, node))
        return FALSE;

    // Split after converting: a code-page trail byte may have the value of a backslash.
    std::vector<std::u16string> path(1);
    for (char16_t c : Utf8ToUtf16(kv::AnsiToUtf8(subBlock))) {
        if (c == u'\\')
            path.emplace_back();
        else
            path.back() += c;
    }
    path.erase(std::remove_if(path.begin(), path.end(), [](const std::u16string& k) { return k.empty(); }),
               path.end());

    for (const std::u16string& key : path) {
        Node child;
        if (!FindChild(tree, node, key, child))
            return FALSE;
        node = child;
    }
    if (path.size() == 3 && SameKey(path[0], kStringFileInfo)) {
        const char* text = FindText(block, rootLength, node.value);
        if (!text)
            return FALSE;
        *buffer = const_cast<char*>(text);
        *length = static_cast<UINT>(std::strlen(text) + 1);
        return TRUE;
    }
    if (path.empty() && node.valueBytes == 0)
        return FALSE;  // no VS_FIXEDFILEINFO
    *buffer = const_cast<BYTE*>(block + node.value);
    *length = static_cast<UINT>(node.valueBytes);
    return TRUE;
}
