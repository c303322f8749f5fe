// Must not compile: a source of the main window (app/) including an engine header; the
// test app_cannot_include_engine builds it and expects the engine's refusal.
#include "sheetview/workbook_windows.h"  // what app/ may include
#include "engine/worksheet.h"
