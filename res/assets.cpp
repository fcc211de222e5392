// Bitmaps 136 to 144 and icon 128: the files in res/assets (drawn by tools/assetgen) are
// built into the program as read-only data and registered by id.
#include "platform/win32/resources.h"
#include "res/resource.h"

#ifndef KV_RES_ASSETS_DIR
#error "KV_RES_ASSETS_DIR must name the folder of the asset files"
#endif

// One file as the symbols <name> and <name>_end around its bytes.
#define KV_EMBED(name, file)                              \
    ".global " #name "\n.hidden " #name "\n"              \
    ".global " #name "_end\n.hidden " #name "_end\n"      \
    ".balign 16\n" #name ":\n"                            \
    ".incbin \"" KV_RES_ASSETS_DIR "/" file "\"\n" #name "_end:\n"

// Puts the bytes of each asset file between two assembler labels in read-only data, then registers
// each range under its resource id while static objects are initialised. The declarations below
// make the labels visible to C++, and Bytes turns a pair of them into a pointer and a size. The
// push and pop of the section return the assembler to where the compiler was writing.
asm(".pushsection .rodata\n"
    KV_EMBED(kv_asset_about_photo, "about_photo.bmp")
    KV_EMBED(kv_asset_close_hot, "close_hot.bmp")
    KV_EMBED(kv_asset_close, "close.bmp")
    KV_EMBED(kv_asset_min_hot, "min_hot.bmp")
    KV_EMBED(kv_asset_min, "min.bmp")
    KV_EMBED(kv_asset_restore, "restore.bmp")
    KV_EMBED(kv_asset_maximize, "maximize.bmp")
    KV_EMBED(kv_asset_icon, "korvane.ico")
    ".popsection\n");

// C linkage keeps the names equal to the assembler labels. They are arrays, not pointers, because
// the label is the address of the data itself.
#define KV_DECLARE(name) extern "C" const unsigned char name[], name##_end[];
KV_DECLARE(kv_asset_about_photo)
KV_DECLARE(kv_asset_close_hot)
KV_DECLARE(kv_asset_close)
KV_DECLARE(kv_asset_min_hot)
KV_DECLARE(kv_asset_min)
KV_DECLARE(kv_asset_restore)
KV_DECLARE(kv_asset_maximize)
KV_DECLARE(kv_asset_icon)

namespace {

BinaryResource Bytes(const unsigned char* begin, const unsigned char* end)
{
    // The end label stands just after the last byte, so the difference is the exact file size.
    return BinaryResource{begin, size_t(end - begin)};
}

// Runs before main; initialisers in other source files must not count on these resources, as the
// order between files is not fixed.
const bool kRegistered = [] {
    RegisterBitmapResource(IDB_ABOUT_PHOTO, Bytes(kv_asset_about_photo, kv_asset_about_photo_end));
    RegisterBitmapResource(IDB_CLOSE_HOT, Bytes(kv_asset_close_hot, kv_asset_close_hot_end));
    RegisterBitmapResource(IDB_CLOSE, Bytes(kv_asset_close, kv_asset_close_end));
    RegisterBitmapResource(IDB_MIN_HOT, Bytes(kv_asset_min_hot, kv_asset_min_hot_end));
    RegisterBitmapResource(IDB_MIN, Bytes(kv_asset_min, kv_asset_min_end));
    RegisterBitmapResource(IDB_RESTORE, Bytes(kv_asset_restore, kv_asset_restore_end));
    RegisterBitmapResource(IDB_MAXIMIZE, Bytes(kv_asset_maximize, kv_asset_maximize_end));
    RegisterIconResource(IDR_MAINFRAME, Bytes(kv_asset_icon, kv_asset_icon_end));
    return true;
}();

}  // namespace
