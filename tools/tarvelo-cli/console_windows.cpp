// Windows: the C runtime's streams would turn LF into CR LF and stop at a ^Z, and a
// console shows the ANSI code page; the programs' manifest makes narrow text UTF-8.
#include "console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace cli {

void prepareConsole() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

bool outputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }

}  // namespace cli
