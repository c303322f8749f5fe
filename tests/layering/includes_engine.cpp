// Must not compile: code that links what the chart and the bar panel link (the automation
// interface, not the engine) including an engine header. The test
// chart_and_bars_cannot_include_engine builds it and expects the engine's refusal.
#include "engine/workbook.h"
