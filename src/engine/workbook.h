// A workbook (its sheets and shared styles) and an application instance (its open
// workbooks, visibility, and the number of sheets a new workbook gets).
#pragma once

#include "engine/visibility.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/style.h"
#include "engine/worksheet.h"

namespace engine {

namespace xlsx {
struct BookSource;
}

// A package part the engine does not model, written back byte for byte.
struct KeptPart {
    std::string name;  // inside the package, e.g. "xl/theme/theme1.xml"
    std::string contentType;
    std::string bytes;
};

// Custom XML data the workbook carries for a program (a custom XML data storage part of the
// package): the spreadsheets keep it through their saves without reading it.
struct CustomXml {
    std::string xml;
    std::string partName;  // as read ("customXml/item1.xml"); "" for one added here
    int id = 0;            // the workbook's number for it, never reused
    friend bool operator==(const CustomXml&, const CustomXml&) = default;
};

class Workbook : public ChangeSink {
public:
    explicit Workbook(std::string name, int sheetCount);

    struct Change {
        const Worksheet* sheet;  // null for changes to the sheet list
        ChangeKind kind;
        CellRect area;
    };
    using ChangeListener = std::function<void(const Change&)>;
    // Every change of the workbook, as it happens; returns an id for removeChangeListener.
    int addChangeListener(ChangeListener listener);
    void removeChangeListener(int id);

    // Changed since it was last saved (a new workbook counts as unchanged).
    bool isModified() const { return modified_; }
    // After a change taken back whole: the workbook is as modified as it was before it,
    // and its listeners are told (with no change of cells).
    void restoreModified(bool modified);
    void sheetChanged(const Worksheet& sheet, ChangeKind kind, const CellRect& area) override;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    // index is 1-based; throws Error when out of range.
    std::shared_ptr<Worksheet> sheet(int index) const;
    // Compared without regard to letter case; throws Error when there is none.
    std::shared_ptr<Worksheet> sheet(std::string_view name) const;
    int indexOf(const Worksheet& s) const;  // 1-based, 0 when not in this workbook

    // A new sheet before the active one, which it becomes.
    std::shared_ptr<Worksheet> addSheetBeforeActive();
    void renameSheet(Worksheet& s, std::string_view name);
    int activeSheet() const { return active_; }  // 1-based
    void activate(const Worksheet& s);

    std::shared_ptr<StyleBook> styles() const { return styles_; }

    // Parts the model does not cover; the writer puts each back as it stands. Only tests
    // fill them until workbooks are read from files.
    std::vector<KeptPart>& keptParts() { return keptParts_; }
    const std::vector<KeptPart>& keptParts() const { return keptParts_; }

    // Custom XML data, in the package's order; a change marks the workbook modified.
    const std::vector<CustomXml>& customXml() const { return customXml_; }
    int addCustomXml(std::string xml);  // returns its id
    const CustomXml* findCustomXml(int id) const;
    void removeCustomXml(int id);  // throws Error when there is none
    void loadCustomXml(std::string xml, std::string partName);
    // All of it as an edit's undo found it before (ids and all).
    void restoreCustomXml(std::vector<CustomXml> parts);

    // Writes the .xlsx package atomically and takes the file's name; throws Error.
    void saveAs(const std::string& path);

    // A workbook read from a file: what the file holds beyond the model (null for a new
    // workbook), its sheets as read, and the file it came from.
    const std::shared_ptr<const xlsx::BookSource>& source() const { return source_; }
    void setSource(std::shared_ptr<const xlsx::BookSource> source) { source_ = std::move(source); }
    void appendLoadedSheet(std::shared_ptr<Worksheet> sheet);
    void setActiveLoaded(int index) { active_ = index; }
    void setFile(const std::string& path);
    // The 1904 date system (a file may use it); every sheet follows.
    void setDate1904(bool on);

private:
    std::string nextSheetName();

    std::string name_;
    std::string path_;
    std::shared_ptr<StyleBook> styles_;
    std::vector<std::shared_ptr<Worksheet>> sheets_;
    int active_ = 1;
    int sheetCounter_ = 0;
    std::vector<KeptPart> keptParts_;
    std::vector<CustomXml> customXml_;
    int nextCustomXml_ = 1;
    std::shared_ptr<const xlsx::BookSource> source_;
    bool date1904_ = false;
    bool modified_ = false;
    int nextListener_ = 0;
    std::vector<std::pair<int, ChangeListener>> listeners_;
    void notify(const Worksheet* sheet, ChangeKind kind, const CellRect& area);
};

class Application {
public:
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Runs whenever visibility changes (the workbook window listens here).
    void onVisibleChanged(std::function<void(Application&)> listener);
    // Runs for every workbook added to this instance.
    void onWorkbookAdded(std::function<void(const std::shared_ptr<Workbook>&)> listener);

    int sheetsInNewWorkbook() const { return sheetsInNewWorkbook_; }
    void setSheetsInNewWorkbook(int n);

    std::shared_ptr<Workbook> addWorkbook();
    // A workbook read from a file joins this instance (the reader made it).
    void addOpenedWorkbook(const std::shared_ptr<Workbook>& wb);
    const std::vector<std::shared_ptr<Workbook>>& workbooks() const { return workbooks_; }

private:
    bool visible_ = false;
    int sheetsInNewWorkbook_ = 1;
    std::vector<std::shared_ptr<Workbook>> workbooks_;
    std::vector<std::function<void(Application&)>> visibilityListeners_;
    std::vector<std::function<void(const std::shared_ptr<Workbook>&)>> workbookListeners_;
};

}  // namespace engine
