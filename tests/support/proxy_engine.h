// Engines for tests that wrap another engine: a recorder that logs every call as one
// line of text, and a fault injector that refuses a chosen call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "automation/registry.h"

namespace automation {

// Lines such as `Range("C4").HorizontalAlignment := 3`, `WorkBook.Sheets.Add()` or
// `Range("C5").Value -> "土"`. Navigation to an object (Range("C4"), Font, Borders(3))
// is part of a line's path, not a line of its own; worksheet calls have no prefix, the
// application's start with "Excel." and the workbook's with "WorkBook.".
struct CallLog {
    std::vector<std::string> lines;
};

EngineFactory recordingEngine(EngineFactory inner, std::shared_ptr<CallLog> log);

// What to refuse. Calls are counted as the recorder counts its lines, from 1.
struct FaultPlan {
    bool refuseCreation = false;  // CreateObject itself fails
    int refuseCall = 0;           // the k-th call; 0 for none
    std::string refuseMember;     // every call of this member (any letter case); "" for none
};

EngineFactory faultInjectingEngine(EngineFactory inner, FaultPlan plan);

}  // namespace automation
