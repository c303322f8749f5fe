/*
 * Answers without asking the system: the path given is not used.
 */
#include "support/platform.h"

namespace support {

bool makeFifo(const QString&) { return false; }

bool onWindows() { return true; }

}  // namespace support
