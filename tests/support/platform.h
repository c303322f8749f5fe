// What the tests ask of the system they run on: a named pipe where there is one, and
// whether the POSIX file semantics some tests check hold (tests built for Windows skip those
// and say why).
#pragma once

#include <QString>

namespace support {

// Makes a FIFO at `path`; false where the system has no such thing (Windows).
bool makeFifo(const QString& path);

// True on Windows, where the tests run under Wine or on the system itself.
bool onWindows();

}  // namespace support
