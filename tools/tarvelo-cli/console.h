// The standard streams as the commands use them: workbook and PDF bytes through standard
// input and output unchanged, messages in Japanese on a console.
#pragma once

namespace cli {

// Called once at start, before anything is read or written.
void prepareConsole();

// Whether standard output goes to a terminal (a console), not a file or a pipe.
bool outputIsTerminal();

}  // namespace cli
