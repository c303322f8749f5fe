// The reasons of the C library's error numbers, in Japanese; the rest in its own words.
#include <cerrno>
#include <cstring>

#include "core/atomic_file.h"

namespace core {

std::string systemErrorText(int err) {
    switch (err) {
        case EACCES:
        case EPERM: return "権限がありません";
        case ENOENT: return "ファイルまたはフォルダがありません";
        case ENOTDIR: return "途中にフォルダでないものがあります";
        case EISDIR: return "フォルダです";
        case EROFS: return "読み取り専用のファイルシステムです";
        case ENOSPC: return "ディスクの空きがありません";
#ifdef EDQUOT  // not every C library has a number for it
        case EDQUOT: return "ディスクの割り当てを超えました";
#endif
        case ENAMETOOLONG: return "名前が長すぎます";
        case ELOOP: return "リンクが循環しています";
        case EEXIST: return "同じ名前のファイルがあります";
        case EXDEV: return "別のファイルシステムです";
        case ETXTBSY: return "ファイルが使用中です";
        case EBUSY: return "使用中です";
        case EIO: return "入出力エラーです";
        case EFBIG: return "ファイルが大きすぎます";
        default: return std::strerror(err);
    }
}

}  // namespace core
