// What the printer helper sets up before it reads its workbook: its standard streams as
// bytes, and a Qt platform that draws with the system's fonts and needs no display.
#pragma once

namespace sheetprint {

void preparePrinterProcess();

}  // namespace sheetprint
