// Qt's converter, backed by ICU on Linux: "CP932" is the Windows table.
#include <QStringConverter>

#include "app/cp932_text.h"

namespace app {

QString decodeCp932(const QByteArray& bytes) {
    QStringDecoder cp932("CP932", QStringConverter::Flag::Stateless);
    return cp932.decode(bytes);
}

std::optional<QByteArray> encodeCp932(const QString& text) {
    QStringEncoder cp932("CP932", QStringConverter::Flag::Stateless);
    QByteArray bytes = cp932.encode(text);
    if (cp932.hasError()) return std::nullopt;
    return bytes;
}

}  // namespace app
