// Must not compile: a target that links only the automation interface (as the chart does)
// including an engine header. The test chart_cannot_include_engine builds it and expects
// the build to fail.
#include "engine/workbook.h"
