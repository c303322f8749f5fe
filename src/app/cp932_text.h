// Code page 932 (Shift_JIS as Windows has it), the encoding of the settings files: Qt's
// converter on Linux (ICU's Windows table), the system's own on Windows.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

// Bytes that are not CP932 become U+FFFD (or the system's default character).
QString decodeCp932(const QByteArray& bytes);
// Nothing when a character has no place in the code page (U+301C, U+2016, U+2212 among
// them: Windows' table maps only their full-width forms).
std::optional<QByteArray> encodeCp932(const QString& text);

}  // namespace app
