// The built-in engine behind the automation interface: late-bound objects over the
// engine's workbook model. Programs register it as the default engine at start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/registry.h"
#include "automation/sheet_edit.h"

namespace engine {
class Application;
class Workbook;
class Worksheet;
struct SheetEdit;
}  // namespace engine

namespace automation {

EngineFactory builtinEngine();

// Registers the built-in engine under kBuiltinEngine and makes it the default of
// CreateObject("Excel.Application"). Every program calls it once at start.
void registerBuiltinEngine();

// Runs for every application instance the built-in engine creates (the workbook window
// listens here to show workbooks when an instance becomes visible) while the returned
// token lives.
class CreationListener {
public:
    CreationListener() = default;
    explicit CreationListener(int id) : id_(id) {}
    ~CreationListener();
    CreationListener(CreationListener&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    CreationListener& operator=(CreationListener&& other) noexcept;
    CreationListener(const CreationListener&) = delete;
    CreationListener& operator=(const CreationListener&) = delete;

private:
    int id_ = 0;
};
[[nodiscard]] CreationListener onBuiltinApplicationCreated(
    std::function<void(const std::shared_ptr<engine::Application>&)> f);

// The engine model behind a built-in handle; nullptr for handles of other engines.
std::shared_ptr<engine::Application> builtinModel(const Application& app);
std::shared_ptr<engine::Workbook> builtinModel(const Workbook& wb);
std::shared_ptr<engine::Worksheet> builtinModel(const Worksheet& ws);

// The engine's record of an edit of a built-in sheet; nullptr for an empty record.
std::shared_ptr<const engine::SheetEdit> builtinEdit(const EditRecord& record);

// A built-in workbook as the .xlsx file SaveAs writes, in memory (a caller that puts
// several files in place together). Throws Error for a handle of another engine.
std::string workbookBytes(const Workbook& wb);

// Every tab of a built-in workbook in order: its worksheets (kind empty) and the sheets of
// other kinds a file brought (kind "chartsheet"...), which the interface does not reach.
struct SheetTab {
    std::string name;
    std::string kind;
};
std::vector<SheetTab> sheetTabs(const Workbook& wb);

// A handle on a workbook of the built-in engine (one shown in a window, say).
Workbook builtinWorkbook(std::shared_ptr<engine::Workbook> book);

}  // namespace automation
