// The base of the built-in engine's objects, and how they make one another: each object
// family lives in a file of its own (application.cpp, worksheet.cpp, range.cpp,
// shapes.cpp) and reaches the others only through the functions declared here.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "automation/object.h"
#include "engine/sheet_state.h"
#include "engine/workbook.h"

namespace automation::builtin {

using engine::CellRect;
using M = automation::MemberId;
using engine::CellStyle;

// Looks the member up once, dispatches it, and turns engine errors into automation ones.
class BuiltinObject : public Object {
public:
    Variant invoke(CallKind kind, Member member, std::span<const Variant> args,
                   const Variant& value) final;

protected:
    virtual Variant dispatch(CallKind kind, M m, std::string_view name,
                             std::span<const Variant> args, const Variant& value) = 0;

    [[noreturn]] void unknown(std::string_view name) const;
    [[noreturn]] void readOnly(std::string_view name) const;
    static const Variant& arg(std::span<const Variant> args, std::size_t i, std::string_view name);
};

// A sheet together with its workbook, which owns it.
struct SheetRef {
    std::shared_ptr<engine::Workbook> book;
    std::shared_ptr<engine::Worksheet> sheet;
};

ObjectPtr makeApplication(std::shared_ptr<engine::Application> app);
ObjectPtr makeWorkbook(std::shared_ptr<engine::Workbook> book);
ObjectPtr makeWorksheet(SheetRef sheet);
// The engine's record inside a trace of this engine's sheets; nullptr for another's.
const engine::SheetEdit* editOf(const EditTrace* trace);
ObjectPtr makePageSetup(SheetRef sheet);
ObjectPtr makeHPageBreaks(SheetRef sheet);
ObjectPtr makeShapes(SheetRef sheet);
ObjectPtr makeCustomXmlParts(std::shared_ptr<engine::Workbook> book);
ObjectPtr makeRange(SheetRef sheet, const CellRect& cells);

// The cells of a Range object on `sheet`; nullopt for any other value.
std::optional<CellRect> rangeOn(const Variant& v, const engine::Worksheet& sheet);

// The models behind the engine's objects; nullptr for objects of other engines.
std::shared_ptr<engine::Application> applicationOf(const Object* o);
std::shared_ptr<engine::Workbook> workbookOf(const Object* o);
std::shared_ptr<engine::Worksheet> worksheetOf(const Object* o);

}  // namespace automation::builtin
