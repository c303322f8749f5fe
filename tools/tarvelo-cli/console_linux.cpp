// Linux: the streams are bytes already and the terminal takes UTF-8.
#include "console.h"

#include <unistd.h>

namespace cli {

void prepareConsole() {}

bool outputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace cli
