// PE/COFF structure layouts, as the PE/COFF standard defines them (little-endian, packed as on disk).
#pragma once

#include "platform/win32/wintypes.h"

#pragma pack(push, 1)

// Maps the headers and tables of a PE file onto raw bytes, so that a reader can overlay them on a
// file image. Reading starts at IMAGE_DOS_HEADER, whose e_lfanew leads to the NT signature, file
// header and optional header, with the section table behind them. Data directories give the RVAs
// of the import, export and resource tables, and the section headers turn such an RVA into a file
// offset. One-byte packing keeps the compiler from adding padding, and the size checks at the end
// stop the build if a main layout drifts.
#define IMAGE_DOS_SIGNATURE 0x5A4D
#define IMAGE_NT_SIGNATURE 0x00004550
#define IMAGE_NUMBEROF_DIRECTORY_ENTRIES 16
#define IMAGE_SIZEOF_SHORT_NAME 8
#define IMAGE_DIRECTORY_ENTRY_EXPORT 0
#define IMAGE_DIRECTORY_ENTRY_IMPORT 1
#define IMAGE_DIRECTORY_ENTRY_RESOURCE 2
// Check Magic before using IMAGE_OPTIONAL_HEADER32: it fits 0x10B only. With 0x20B some fields
// widen to 64 bits, and the data directories start at byte 112 instead of 96.
#define IMAGE_NT_OPTIONAL_HDR32_MAGIC 0x10B
#define IMAGE_NT_OPTIONAL_HDR64_MAGIC 0x20B
#define IMAGE_ORDINAL_FLAG32 0x80000000u
#define IMAGE_FILE_MACHINE_I386 0x014C

struct IMAGE_DOS_HEADER {
    WORD e_magic;
    WORD e_cblp;
    WORD e_cp;
    WORD e_crlc;
    WORD e_cparhdr;
    WORD e_minalloc;
    WORD e_maxalloc;
    WORD e_ss;
    WORD e_sp;
    WORD e_csum;
    WORD e_ip;
    WORD e_cs;
    WORD e_lfarlc;
    WORD e_ovno;
    WORD e_res[4];
    WORD e_oemid;
    WORD e_oeminfo;
    WORD e_res2[10];
    // File offset of the NT signature. It is signed, so a bounds check must refuse negative values
    // too.
    LONG e_lfanew;
};

struct IMAGE_FILE_HEADER {
    WORD Machine;
    WORD NumberOfSections;
    DWORD TimeDateStamp;
    DWORD PointerToSymbolTable;
    DWORD NumberOfSymbols;
    // The section table starts this many bytes after the file header, so use this value rather
    // than sizeof(IMAGE_OPTIONAL_HEADER32).
    WORD SizeOfOptionalHeader;
    WORD Characteristics;
};

struct IMAGE_DATA_DIRECTORY {
    DWORD VirtualAddress;
    DWORD Size;
};

struct IMAGE_OPTIONAL_HEADER32 {
    WORD Magic;
    BYTE MajorLinkerVersion;
    BYTE MinorLinkerVersion;
    DWORD SizeOfCode;
    DWORD SizeOfInitializedData;
    DWORD SizeOfUninitializedData;
    DWORD AddressOfEntryPoint;
    DWORD BaseOfCode;
    DWORD BaseOfData;
    DWORD ImageBase;
    DWORD SectionAlignment;
    DWORD FileAlignment;
    WORD MajorOperatingSystemVersion;
    WORD MinorOperatingSystemVersion;
    WORD MajorImageVersion;
    WORD MinorImageVersion;
    WORD MajorSubsystemVersion;
    WORD MinorSubsystemVersion;
    DWORD Win32VersionValue;
    DWORD SizeOfImage;
    DWORD SizeOfHeaders;
    DWORD CheckSum;
    WORD Subsystem;
    WORD DllCharacteristics;
    DWORD SizeOfStackReserve;
    DWORD SizeOfStackCommit;
    DWORD SizeOfHeapReserve;
    DWORD SizeOfHeapCommit;
    DWORD LoaderFlags;
    // Number of directory entries really present, which may be below 16; compare an index with it
    // before reading DataDirectory.
    DWORD NumberOfRvaAndSizes;
    IMAGE_DATA_DIRECTORY DataDirectory[IMAGE_NUMBEROF_DIRECTORY_ENTRIES];
};

struct IMAGE_NT_HEADERS32 {
    DWORD Signature;
    IMAGE_FILE_HEADER FileHeader;
    IMAGE_OPTIONAL_HEADER32 OptionalHeader;
};

struct IMAGE_SECTION_HEADER {
    BYTE Name[IMAGE_SIZEOF_SHORT_NAME];
    union {
        DWORD PhysicalAddress;
        DWORD VirtualSize;
    } Misc;
    DWORD VirtualAddress;
    // File offset = RVA - VirtualAddress + PointerToRawData: with a section at 0x2000 and raw data
    // at 0x600, RVA 0x2010 is at 0x610. An RVA beyond SizeOfRawData has no bytes in the file.
    DWORD SizeOfRawData;
    DWORD PointerToRawData;
    DWORD PointerToRelocations;
    DWORD PointerToLinenumbers;
    WORD NumberOfRelocations;
    WORD NumberOfLinenumbers;
    DWORD Characteristics;
};

struct IMAGE_IMPORT_DESCRIPTOR {
    union {
        DWORD Characteristics;
        DWORD OriginalFirstThunk;
    };
    DWORD TimeDateStamp;
    DWORD ForwarderChain;
    DWORD Name;
    DWORD FirstThunk;
};

struct IMAGE_THUNK_DATA32 {
    union {
        DWORD ForwarderString;
        DWORD Function;
        DWORD Ordinal;
        DWORD AddressOfData;
    } u1;
};

struct IMAGE_IMPORT_BY_NAME {
    WORD Hint;
    CHAR Name[1];
};

struct IMAGE_EXPORT_DIRECTORY {
    DWORD Characteristics;
    DWORD TimeDateStamp;
    WORD MajorVersion;
    WORD MinorVersion;
    DWORD Name;
    DWORD Base;
    DWORD NumberOfFunctions;
    DWORD NumberOfNames;
    DWORD AddressOfFunctions;
    DWORD AddressOfNames;
    DWORD AddressOfNameOrdinals;
};

// Resource directory, used by the version-resource reader.
struct IMAGE_RESOURCE_DIRECTORY {
    DWORD Characteristics;
    DWORD TimeDateStamp;
    WORD MajorVersion;
    WORD MinorVersion;
    // Named entries come first, then id entries, in one array directly behind this header.
    WORD NumberOfNamedEntries;
    WORD NumberOfIdEntries;
};

struct IMAGE_RESOURCE_DIRECTORY_ENTRY {
    DWORD Name;          // high bit set: offset of a name string; else an integer id
    DWORD OffsetToData;  // high bit set: offset of a subdirectory; else of a data entry
};

struct IMAGE_RESOURCE_DATA_ENTRY {
    DWORD OffsetToData;  // an RVA
    DWORD Size;
    DWORD CodePage;
    DWORD Reserved;
};

#pragma pack(pop)

static_assert(sizeof(IMAGE_DOS_HEADER) == 64, "DOS header layout");
static_assert(sizeof(IMAGE_FILE_HEADER) == 20, "file header layout");
static_assert(sizeof(IMAGE_OPTIONAL_HEADER32) == 224, "optional header layout");
static_assert(sizeof(IMAGE_NT_HEADERS32) == 248, "NT headers layout");
static_assert(sizeof(IMAGE_SECTION_HEADER) == 40, "section header layout");
static_assert(sizeof(IMAGE_IMPORT_DESCRIPTOR) == 20, "import descriptor layout");
static_assert(sizeof(IMAGE_EXPORT_DIRECTORY) == 40, "export directory layout");
static_assert(sizeof(IMAGE_RESOURCE_DIRECTORY) == 16, "resource directory layout");
