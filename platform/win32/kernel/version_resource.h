// Inside the kernel: finding a file's version resource through its PE headers and resource
// directory. Used by the version-resource functions (verinfo.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32/wintypes.h"

namespace kv::kernel {

// The version resource holds one VS_VERSIONINFO, whose length is a 16-bit count.
constexpr DWORD kLargestVersionResource = 0xFFFF;

// Where the version resource lies in a file image of `size` bytes: the resource of type
// RT_VERSION (16) and id VS_VERSION_INFO (1), in its first language, found through the PE32
// or PE32+ headers, the resource data directory and the section table. Every read is checked
// against `size`; a tree that does not lead there in three levels ends the lookup. False,
// with ERROR_RESOURCE_TYPE_NOT_FOUND (no version type) or ERROR_RESOURCE_DATA_NOT_FOUND
// (anything else) in GetLastError, when there is none.
bool LocateVersionResource(const BYTE* image, uint64_t size, uint64_t& offset, DWORD& length);

// The bytes of the version resource (at most kLargestVersionResource of them) of a file image
// of `size` bytes. False, with the reason in GetLastError, when it holds none.
bool CopyVersionResource(const BYTE* image, uint64_t size, std::vector<BYTE>& resource);

// The same of the file at `path`, read through a read-only mapping. False, with the reason in
// GetLastError, when the file cannot be read or holds none.
bool ReadVersionResource(const char* path, std::vector<BYTE>& resource);

}  // namespace kv::kernel
