// Linux: the streams are bytes already; the offscreen platform finds fonts through
// fontconfig.
#include <QByteArray>
#include <QtGlobal>

#include "sheetprint/printer_process.h"

namespace sheetprint {

void preparePrinterProcess() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

}  // namespace sheetprint
