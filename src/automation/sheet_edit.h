// An edit of a sheet made through automation: taken back whole when it fails, and kept as
// what its area held before and after, from which the workbook window makes an undo step.
#pragma once

#include <functional>
#include <memory>

#include "automation/excel.h"

namespace automation {

// Rows and columns from 1, both ends included.
struct CellArea {
    int top = 1, left = 1, bottom = 1, right = 1;
};

// An engine's watch over an edit of one sheet's area and its line shapes, begun before the
// edit (Object::traceEdit).
class EditTrace {
public:
    virtual ~EditTrace() = default;
    virtual void takeBack() = 0;  // the edit failed: the area and shapes as they were
    virtual void finish() = 0;    // the edit is done: what they hold now
};

// What an edit changed; empty when nothing was recorded.
class EditRecord {
public:
    EditRecord() = default;
    explicit EditRecord(std::shared_ptr<const EditTrace> trace) : trace_(std::move(trace)) {}
    bool empty() const { return !trace_; }
    const std::shared_ptr<const EditTrace>& trace() const { return trace_; }

private:
    std::shared_ptr<const EditTrace> trace_;
};

enum class Keep {
    Record,  // put the area back when `write` fails, and return the edit's record
    Nothing  // only write: for a caller that drops the whole workbook on a failure
};

// Runs `write`, which edits `sheet` within `area` and its line shapes. With Keep::Record,
// a `write` that throws leaves the area and the shapes as they were, and the exception
// propagates. The record is empty for Keep::Nothing and for an engine whose sheets cannot
// watch edits (Object::traceEdit).
EditRecord editSheet(const Worksheet& sheet, CellArea area, const std::function<void()>& write,
                     Keep keep = Keep::Record);

}  // namespace automation
