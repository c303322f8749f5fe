// Included by every header of the engine: a target that does not link the engine (the
// chart, the bar writers) cannot include them, so it cannot reach the model behind the
// automation interface by accident. tarvelo_engine defines TARVELO_ENGINE_VISIBLE for the
// targets that link it.
#pragma once

#ifndef TARVELO_ENGINE_VISIBLE
#error "This target may use workbooks only through the automation interface (automation/excel.h)"
#endif
