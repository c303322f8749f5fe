/*
 * Makes the FIFO with mkfifo, so an existing path gives false.
 */
#include <sys/stat.h>

#include "support/platform.h"

namespace support {

bool makeFifo(const QString& path) { return ::mkfifo(path.toLocal8Bit().constData(), 0644) == 0; }

bool onWindows() { return false; }

}  // namespace support
