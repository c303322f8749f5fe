// The system's code page 932 (Qt built without ICU has no converter for it). A character
// without a place, or one the system would write as a look-alike, is refused.
#include <windows.h>

#include "app/cp932_text.h"

namespace app {

namespace {
constexpr UINT kCp932 = 932;
const wchar_t* utf16(const QString& s) { return reinterpret_cast<const wchar_t*>(s.utf16()); }
}  // namespace

QString decodeCp932(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = ::MultiByteToWideChar(kCp932, 0, bytes.constData(), size, nullptr, 0);
    QString out(n, Qt::Uninitialized);
    ::MultiByteToWideChar(kCp932, 0, bytes.constData(), size,
                          reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

std::optional<QByteArray> encodeCp932(const QString& text) {
    if (text.isEmpty()) return QByteArray();
    const int size = static_cast<int>(text.size());
    BOOL defaulted = FALSE;
    const int n = ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, utf16(text), size, nullptr, 0,
                                        nullptr, &defaulted);
    if (n <= 0 || defaulted) return std::nullopt;
    QByteArray out(n, Qt::Uninitialized);
    ::WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, utf16(text), size, out.data(), n, nullptr,
                          nullptr);
    return out;
}

}  // namespace app
