// Windows: the C runtime's streams in binary mode (no CR added, no stop at ^Z); Qt's
// offscreen platform there has no fonts (every glyph a box), the minimal one with
// enable_fonts draws with the system's, with no display either.
#include <fcntl.h>
#include <io.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

#include "sheetprint/printer_process.h"

namespace sheetprint {

void preparePrinterProcess() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
}

}  // namespace sheetprint
