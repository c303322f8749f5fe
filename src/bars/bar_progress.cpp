// Progress is part of a bar's request, so that it is written, read, planned and redrawn
// with the rest of the record; setting it changes the record alone.
#include "bars/bar_progress.h"

#include <stdexcept>

#include "bars/bar_fields.h"
#include "bars/bar_records.h"

namespace bars {

int barOnRow(const automation::Worksheet& sheet, int row) {
    const std::string name = sheet.Name.get();
    const SheetLines lines(sheet);
    std::vector<int> found;
    for (const BarRecord& r : readBarRecords(sheet.Parent()))
        if (r.sheet == name && r.request.startRow == row && stillDrawn(sheet, r, lines))
            found.push_back(r.id);
    if (found.empty())
        throw BarError(std::to_string(row) + " 行目に記録のあるバーがありません (no bar on row " +
                       std::to_string(row) + ")");
    if (found.size() > 1) {
        std::string ids;
        for (int id : found) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        throw BarError(std::to_string(row) + " 行目にはバーが " + std::to_string(found.size()) +
                       " 本あります (" + ids +
                       "): --bar で選んでください (several bars on the row)");
    }
    return found.front();
}

void setProgress(const automation::Worksheet& sheet, int id,
                 const std::vector<std::pair<std::string, std::string>>& fields) {
    const BarRecord shown = shownBar(sheet, id);
    PlannedBar planned;
    planned.request = shown.request;
    for (const auto& [name, value] : fields) {
        if (name != "progress" && name != "actual-from" && name != "actual-to")
            throw BarError("「" + name + "」は進捗の項目ではありません (not a progress field)");
        if (value.empty()) {
            if (name == "progress") planned.request.progress = 0;
            if (name == "actual-from") planned.request.actualStart.clear();
            if (name == "actual-to") planned.request.actualEnd.clear();
            continue;
        }
        try {
            setField(planned, name, value);
        } catch (const std::invalid_argument& e) {
            throw BarError(name + " の「" + value + "」: " + e.what());
        }
    }
    std::vector<BarRecord> records = readBarRecords(sheet.Parent());
    for (BarRecord& r : records) {
        if (r.id != id) continue;
        const bool actualMoved = r.request.actualStart != planned.request.actualStart ||
                                 r.request.actualEnd != planned.request.actualEnd;
        r.request = planned.request;
        // New actual dates: the actual bar is drawn again where they put it.
        if (actualMoved) {
            takeOffActualBar(sheet, r);
            drawActualBar(sheet, r);
        }
    }
    storeRecords(sheet.Parent(), records);
}

}  // namespace bars
