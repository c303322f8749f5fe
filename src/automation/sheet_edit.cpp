// The one sequence of an edit that can be taken back: watch, write, take back or finish.
#include "automation/sheet_edit.h"

namespace automation {

EditRecord editSheet(const Worksheet& sheet, CellArea area, const std::function<void()>& write,
                     Keep keep) {
    std::shared_ptr<EditTrace> trace;
    if (keep == Keep::Record && !sheet.empty()) trace = sheet.object()->wrapped()->traceEdit(area);
    if (!trace) {
        write();
        return {};
    }
    try {
        write();
    } catch (...) {
        trace->takeBack();
        throw;
    }
    trace->finish();
    return EditRecord(std::move(trace));
}

}  // namespace automation
