// Progress is part of a bar's request, so that it is written, read, planned and redrawn
// with the rest of the record; setting it changes the record alone.
#include "bars/bar_progress.h"

#include <algorithm>
#include <iterator>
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

namespace {
// The fields progress is given by, and what each goes back to when given empty.
struct ProgressField {
    const char* name;
    void (*clear)(BarRequest&);
};
constexpr ProgressField kProgressFields[] = {
    {"progress", [](BarRequest& r) { r.progress = 0; }},
    {"actual-from", [](BarRequest& r) { r.actualStart.clear(); }},
    {"actual-to", [](BarRequest& r) { r.actualEnd.clear(); }},
    {"actual-colour", [](BarRequest& r) { r.actualRgb = kActualRgb; }},
    {"actual-place", [](BarRequest& r) { r.actualPlace = ActualPlace::Middle; }},
};
}  // namespace

void setProgress(const automation::Worksheet& sheet, int id,
                 const std::vector<std::pair<std::string, std::string>>& fields) {
    const BarRecord shown = shownBar(sheet, id);
    PlannedBar planned;
    planned.request = shown.request;
    for (const auto& [name, value] : fields) {
        const auto* field = std::find_if(std::begin(kProgressFields), std::end(kProgressFields),
                                         [&](const ProgressField& f) { return name == f.name; });
        if (field == std::end(kProgressFields))
            throw BarError("「" + name + "」は進捗の項目ではありません (not a progress field)");
        if (value.empty()) {
            field->clear(planned.request);
            continue;
        }
        try {
            setField(planned, name, value);
        } catch (const std::invalid_argument& e) {
            throw BarError(name + " の「" + value + "」: " + e.what());
        }
    }
    if (const std::string fault = actualDatesFault(planned.request); !fault.empty())
        throw BarError(fault);
    std::vector<BarRecord> records = readBarRecords(sheet.Parent());
    for (BarRecord& r : records) {
        if (r.id != id) continue;
        const bool actualMoved = r.request.actualStart != planned.request.actualStart ||
                                 r.request.actualEnd != planned.request.actualEnd ||
                                 r.request.actualRgb != planned.request.actualRgb ||
                                 r.request.actualPlace != planned.request.actualPlace;
        // New actual dates or look: the actual bar is taken off where it was drawn, and
        // drawn again where they put it.
        if (actualMoved) takeOffActualBar(sheet, r);
        r.request = planned.request;
        if (actualMoved) drawActualBar(sheet, r);
    }
    storeRecords(sheet.Parent(), records);
}

}  // namespace bars
