// Application, Workbooks, Workbook and Sheets: instances, their workbooks and sheet lists.
#include "automation/builtin/builtin_object.h"
#include "automation/builtin/conversions.h"
#include "engine/xlsx/reader.h"

namespace automation::builtin {

namespace {
// Answers late-bound calls on an application, its workbook list, a workbook and its sheet list by
// forwarding them to the engine's model. The wrapper objects hold one shared pointer to that model
// and no state of their own, so several handles on one workbook see the same data and keep it
// alive. Calls descend from the application through Workbooks to a workbook and then to its
// sheets, and an id the switch does not list throws through unknown. applicationOf and workbookOf
// go the other way, from a handle back to the model.
Variant sheetItem(const std::shared_ptr<engine::Workbook>& book, const Variant& key) {
    // Text is looked up as a sheet name; any other key has to pass wholeNumber, so Item(2.5)
    // throws before the workbook is asked.
    auto sheet = key.isText() ? book->sheet(key.toText()) : book->sheet(wholeNumber("Item", key));
    return makeWorksheet(SheetRef{book, sheet});
}

class SheetsObject final : public BuiltinObject {
public:
    explicit SheetsObject(std::shared_ptr<engine::Workbook> b) : book_(std::move(b)) {}
    std::string_view typeName() const override { return "Sheets"; }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        switch (m) {
            case M::Count: return book_->sheetCount();
            case M::Add: return makeWorksheet(SheetRef{book_, book_->addSheetBeforeActive()});
            case M::Item: return sheetItem(book_, arg(args, 0, name));
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Workbook> book_;
};

class WorkbookObject final : public BuiltinObject {
public:
    explicit WorkbookObject(std::shared_ptr<engine::Workbook> b) : book_(std::move(b)) {}
    std::string_view typeName() const override { return "Workbook"; }
    const std::shared_ptr<engine::Workbook>& book() const { return book_; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        switch (m) {
            case M::Name:
                // readOnly throws, so the return below it is reached only for reads.
                if (kind == CallKind::Put) readOnly(name);
                return book_->name();
            case M::Sheets:
            case M::Worksheets:
                // Sheets(key) and Worksheets(key) go straight to the sheet, with the same result
                // as Item(key) on the list; without an argument both names give the list object.
                if (!args.empty()) return sheetItem(book_, args[0]);
                return ObjectPtr(std::make_shared<SheetsObject>(book_));
            // A missing file name throws in arg before the engine starts to save; further
            // arguments are not read.
            case M::SaveAs: book_->saveAs(arg(args, 0, name).toText()); return {};
            case M::CustomXMLParts:
                if (kind == CallKind::Put) readOnly(name);
                return makeCustomXmlParts(book_);
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Workbook> book_;
};

class WorkbooksObject final : public BuiltinObject {
public:
    explicit WorkbooksObject(std::shared_ptr<engine::Application> a) : app_(std::move(a)) {}
    std::string_view typeName() const override { return "Workbooks"; }

protected:
    Variant dispatch(CallKind, M m, std::string_view name, std::span<const Variant> args,
                     const Variant&) override {
        switch (m) {
            case M::Count: return static_cast<double>(app_->workbooks().size());
            case M::Add: return makeWorkbook(app_->addWorkbook());
            case M::Open: {
                // The file is read before the application is touched, so a file that fails to open
                // leaves the workbook list as it was.
                auto book = engine::xlsx::openWorkbook(arg(args, 0, name).toText());
                app_->addOpenedWorkbook(book);
                return makeWorkbook(book);
            }
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Application> app_;
};

class ApplicationObject final : public BuiltinObject {
public:
    explicit ApplicationObject(std::shared_ptr<engine::Application> a) : app_(std::move(a)) {}
    std::string_view typeName() const override { return "Application"; }
    const std::shared_ptr<engine::Application>& app() const { return app_; }

protected:
    Variant dispatch(CallKind kind, M m, std::string_view name, std::span<const Variant>,
                     const Variant& value) override {
        // For this object the value counts only when the call is a Put; the other kinds read the
        // property and ignore it.
        const bool put = kind == CallKind::Put;
        switch (m) {
            case M::Visible:
                if (!put) return app_->visible();
                app_->setVisible(value.toBool());
                return {};
            case M::SheetsInNewWorkbook:
                if (!put) return app_->sheetsInNewWorkbook();
                // A fraction such as 2.5 is refused by wholeNumber, so the setting keeps its old
                // value.
                app_->setSheetsInNewWorkbook(wholeNumber(name, value));
                return {};
            case M::Workbooks: return ObjectPtr(std::make_shared<WorkbooksObject>(app_));
            default: unknown(name);
        }
    }

private:
    std::shared_ptr<engine::Application> app_;
};
}  // namespace

ObjectPtr makeApplication(std::shared_ptr<engine::Application> app) {
    return std::make_shared<ApplicationObject>(std::move(app));
}
ObjectPtr makeWorkbook(std::shared_ptr<engine::Workbook> book) {
    return std::make_shared<WorkbookObject>(std::move(book));
}

std::shared_ptr<engine::Application> applicationOf(const Object* o) {
    // dynamic_cast yields null both for a null pointer and for an object of another class, so one
    // test covers the two cases.
    const auto* a = dynamic_cast<const ApplicationObject*>(o);
    return a ? a->app() : nullptr;
}
std::shared_ptr<engine::Workbook> workbookOf(const Object* o) {
    const auto* w = dynamic_cast<const WorkbookObject*>(o);
    return w ? w->book() : nullptr;
}

}  // namespace automation::builtin
