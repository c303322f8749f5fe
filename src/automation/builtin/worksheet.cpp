// Worksheet, PageSetup and HPageBreaks: a sheet's name, its ranges and its page.
#include "automation/builtin/builtin_object.h"
#include "automation/builtin/conversions.h"
#include "automation/sheet_edit.h"
#include "engine/sheet_state.h"

namespace automation::builtin {

namespace {
// Answers late-bound calls on a worksheet, its page setup and its row page breaks, and records
// sheet edits so they can be taken back. WorksheetObject turns text, numbers or Range objects into
// a rectangle and hands it to makeRange; its page and break objects share the same SheetRef and
// keep no state of their own. Page settings are read from a copy and written through
// updatePageSetup. For an edit, traceEdit must be called before the change, then finish or
// takeBack after it. The functions at the end let other code make these objects and get from the
// general interfaces back to the engine's sheet or edit.
class HPageBreaksObject final : public BuiltinObject {
public:
    explicit HPageBreaksObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "HPageBreaks"; }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        if (m == M::Count) return static_cast<double>(s_.sheet->rowBreaks().size());
        if (m != M::Add) unknown(name);
        // rangeOn gives nothing for a range of another sheet, so its row number cannot land on
        // this one.
        const auto cells = rangeOn(arg(args, 0, name), *s_.sheet);
        if (!cells)
            throw Error(
                "改ページの位置はこのシートのセル範囲で指定します (a range of this sheet is "
                "required)");
        // Only the top row counts: A5:C9 and A5 both pass row 5.
        s_.sheet->addRowBreak(cells->top);
        return {};
    }

private:
    SheetRef s_;
};

class PageSetupObject final : public BuiltinObject {
public:
    explicit PageSetupObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "PageSetup"; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        if (kind != CallKind::Put) {
            // field takes a reference it could write to, so a read gets a copy and leaves the
            // sheet's settings, and any effect of updatePageSetup, alone.
            engine::PageSetup copy = s_.sheet->pageSetup();
            return field(false, m, name, value, copy);
        }
        // The result of field is dropped, since a write returns nothing. A refused value throws
        // out of the callback before any setting has been assigned.
        s_.sheet->updatePageSetup([&](engine::PageSetup& p) { field(true, m, name, value, p); });
        return {};
    }

private:
    // One switch serves both directions, which keeps a member's read and write side by side. Each
    // write checks its value first and assigns afterwards; keep that order, because on a Put p is
    // the setup being updated.
    Variant field(bool put, M m, std::string_view name, const Variant& value,
                  engine::PageSetup& p) {
        auto margin = [&](double& slot) -> Variant {
            if (!put) return slot;
            const double v = value.toNumber();
            // The upper bound is 72 * 50 = 3600 and is itself refused. The negated form also
            // refuses NaN.
            if (!(v >= 0 && v < 72 * 50)) badValue(name, value);
            slot = v;
            return {};
        };
        auto flag = [&](bool& slot) -> Variant {
            if (!put) return slot;
            slot = value.toBool();
            return {};
        };
        auto pages = [&](int& slot) -> Variant {
            if (!put) return slot;
            const int v = wholeNumber(name, value);
            // 0 is accepted here and stored as it is, and it turns fitting on like any other
            // count.
            if (v < 0 || v > 32767) badValue(name, value);
            slot = v;
            // The spreadsheet prints to a page count only when the sheet is fitted; asking
            // for one fits it, as the chart expects of its one page.
            p.fitToPage = true;
            return {};
        };
        switch (m) {
            case M::TopMargin: return margin(p.topMargin);
            case M::BottomMargin: return margin(p.bottomMargin);
            case M::LeftMargin: return margin(p.leftMargin);
            case M::RightMargin: return margin(p.rightMargin);
            case M::HeaderMargin: return margin(p.headerMargin);
            case M::FooterMargin: return margin(p.footerMargin);
            case M::CenterHorizontally: return flag(p.centerHorizontally);
            case M::CenterVertically: return flag(p.centerVertically);
            case M::FitToPagesTall: return pages(p.fitToPagesTall);
            case M::FitToPagesWide: return pages(p.fitToPagesWide);
            case M::PaperSize: {
                if (!put) return p.paperSize;
                const int v = wholeNumber(name, value);
                if (v < 1 || v > 118) badValue(name, value);
                p.paperSize = v;
                return {};
            }
            case M::Orientation: {
                if (!put) return p.orientation;
                const int v = wholeNumber(name, value);
                if (v != 1 && v != 2) badValue(name, value);
                p.orientation = v;
                return {};
            }
            case M::Zoom: {
                // While the sheet is fitted to pages there is no zoom to report, so the answer is
                // False, though p.zoom keeps its last number.
                if (!put) return p.fitToPage ? Variant(false) : Variant(p.zoom);
                // Must come before wholeNumber, as False is a switch here and not a number: it
                // turns fitting on and leaves the stored zoom alone.
                if (value.isBool() && !value.toBool()) {
                    p.fitToPage = true;
                    return {};
                }
                const int v = wholeNumber(name, value);
                if (v < 10 || v > 400) badValue(name, value);
                p.zoom = v;
                // A number and fitting exclude each other, so the last write wins. FitToPagesTall
                // = 1 followed by Zoom = 85 prints at 85 with the page count still stored; setting
                // a page count again turns fitting back on.
                p.fitToPage = false;
                return {};
            }
            default: unknown(name);
        }
    }

    SheetRef s_;
};

// An edit of a sheet watched as the state of its area before and after.
class SheetEditTrace final : public EditTrace {
public:
    // Takes the state at construction, so it must be made before the edit starts. Custom XML and
    // the modified mark belong to the workbook and are recorded beside the sheet's area.
    SheetEditTrace(const SheetRef& s, const engine::CellRect& area) {
        edit.before = engine::captureState(*s.sheet, area);
        edit.sheet = s.sheet;
        edit.book = s.book;
        edit.customBefore = s.book->customXml();
        modifiedBefore = s.book->isModified();
    }
    // A refused change leaves nothing behind, not even the workbook's modified mark.
    void takeBack() override {
        engine::restoreState(*edit.sheet, edit.before);
        edit.book->restoreCustomXml(edit.customBefore);
        // Last, so that whatever the two restores above do to the modified mark is overwritten
        // with its earlier value.
        edit.book->restoreModified(modifiedBefore);
    }
    void finish() override {
        // Captures the same area as before the edit, so the two states can be compared or swapped
        // cell for cell.
        edit.after = engine::captureState(*edit.sheet, edit.before.area);
        edit.customAfter = edit.book->customXml();
    }

    // Holds the sheet and the workbook as well as the states, and is handed out by editOf.
    engine::SheetEdit edit;
    bool modifiedBefore = false;
};

class WorksheetObject final : public BuiltinObject {
public:
    explicit WorksheetObject(SheetRef s) : s_(std::move(s)) {}
    std::string_view typeName() const override { return "Worksheet"; }
    const SheetRef& sheet() const { return s_; }
    // The before state is captured during this call. CellArea is copied field by field in the
    // order top, left, bottom, right.
    std::shared_ptr<EditTrace> traceEdit(const CellArea& a) const override {
        return std::make_shared<SheetEditTrace>(s_,
                                                engine::CellRect{a.top, a.left, a.bottom, a.right});
    }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant& value) override {
        switch (m) {
            case M::Name:
                if (kind != CallKind::Put) return s_.sheet->name();
                // Renamed through the workbook, not on the sheet itself, because a sheet's name
                // matters among its siblings.
                s_.book->renameSheet(*s_.sheet, value.toText());
                return {};
            case M::Select:
            case M::Activate: s_.book->activate(*s_.sheet); return {};
            case M::Parent:
                if (kind == CallKind::Put) readOnly(name);
                return makeWorkbook(s_.book);
            case M::Range: {
                // One argument gives its own rectangle; with a second, the result is the smallest
                // rectangle holding both, so C5 and A2 give A2:C5. Text and Range objects can be
                // mixed.
                CellRect r = rectOf(arg(args, 0, name));
                if (args.size() > 1) r = engine::boundingRect(r, rectOf(args[1]));
                return makeRange(s_, r);
            }
            case M::Cells: {
                const int row = wholeNumber(name, arg(args, 0, name));
                const int col = wholeNumber(name, arg(args, 1, name));
                // Rows and columns count from 1. This is the bounds check for makeRange, which has
                // none.
                if (row < 1 || row > engine::kMaxRows || col < 1 || col > engine::kMaxColumns)
                    throw Error("Cells(" + std::to_string(row) + ", " + std::to_string(col) +
                                ") はシートの外です (outside the sheet)");
                return makeRange(s_, engine::cellRect(row, col));
            }
            case M::Columns: {
                const Variant& a = arg(args, 0, name);
                int col = 0;
                if (a.isText()) {
                    // A column letter is doubled into a range reference: "C" becomes "C:C", whose
                    // left edge is column 3. The number 3 reaches the same column without parsing.
                    const CellRect r = engine::parseRangeRef(a.toText() + ":" + a.toText());
                    col = r.left;
                } else {
                    col = wholeNumber(name, a);
                }
                if (col < 1 || col > engine::kMaxColumns)
                    throw Error("列 " + std::to_string(col) +
                                " はシートの外です (outside the sheet)");
                // A whole column: from row 1 to the last row the engine allows, with the same
                // column on both sides.
                return makeRange(s_, {1, col, engine::kMaxRows, col});
            }
            case M::PageSetup: return makePageSetup(s_);
            case M::HPageBreaks: return makeHPageBreaks(s_);
            case M::Shapes: return makeShapes(s_);
            default: unknown(name);
        }
    }

private:
    // An object has to be a Range of this sheet; anything else is read as the text of a reference.
    CellRect rectOf(const Variant& v) const {
        if (!v.isObject()) return engine::parseRangeRef(v.toText());
        const auto cells = rangeOn(v, *s_.sheet);
        if (!cells)
            throw Error("このシートのセル範囲が必要です (a range of this sheet is required)");
        return *cells;
    }
    SheetRef s_;
};
}  // namespace

ObjectPtr makeWorksheet(SheetRef sheet) {
    return std::make_shared<WorksheetObject>(std::move(sheet));
}
ObjectPtr makePageSetup(SheetRef sheet) {
    return std::make_shared<PageSetupObject>(std::move(sheet));
}
ObjectPtr makeHPageBreaks(SheetRef sheet) {
    return std::make_shared<HPageBreaksObject>(std::move(sheet));
}

// Null for a null pointer or an object that is not a built-in worksheet, so callers can use it as
// a test. The result shares ownership of the sheet.
std::shared_ptr<engine::Worksheet> worksheetOf(const Object* o) {
    const auto* w = dynamic_cast<const WorksheetObject*>(o);
    return w ? w->sheet().sheet : nullptr;
}

// The pointer leads into the trace itself and is valid only as long as the trace lives. Its after
// state is filled in by finish. Null for another kind of trace.
const engine::SheetEdit* editOf(const EditTrace* trace) {
    const auto* t = dynamic_cast<const SheetEditTrace*>(trace);
    return t ? &t->edit : nullptr;
}

}  // namespace automation::builtin
