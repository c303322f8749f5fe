// Must not compile: a source of the main window (app/) including an engine header; the
// test app_cannot_include_engine builds it and expects the engine's refusal.
#include "engine/worksheet.h"
#include "sheetview/workbook_windows.h"  // what app/ may include
