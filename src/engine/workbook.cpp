// Sheet management with the spreadsheet's naming rules.
#include "engine/workbook.h"

#include "core/file_name.h"

#include <atomic>

#include "core/ascii.h"

#include <algorithm>

#include "core/excerpt.h"
#include "engine/xlsx/writer.h"

namespace engine {

namespace {
// ASCII letters fold; other characters compare as they are.
bool sameName(std::string_view a, std::string_view b) {
    return core::equalsIgnoringAsciiCase(a, b);
}
}  // namespace

Workbook::Workbook(std::string name, int sheetCount)
    : name_(std::move(name)), styles_(std::make_shared<StyleBook>()) {
    // No notice goes out for these first sheets, so a new workbook starts unmodified. With a count
    // of 0 the list stays empty while active_ is still 1.
    for (int i = 0; i < sheetCount; ++i) {
        sheets_.push_back(std::make_shared<Worksheet>(nextSheetName(), styles_));
        sheets_.back()->setChangeSink(this);
    }
}

int Workbook::addChangeListener(ChangeListener listener) {
    // Ids count up from 1 and are not given out again after a removal, so an old id cannot take
    // away a later listener.
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void Workbook::removeChangeListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Workbook::sheetChanged(const Worksheet& sheet, ChangeKind kind, const CellRect& area) {
    notify(&sheet, kind, area);
}

void Workbook::notify(const Worksheet* sheet, ChangeKind kind, const CellRect& area) {
    // Switching sheets is no edit. Every other kind of change marks the workbook modified before
    // the listeners run, so they already see isModified() as true.
    if (kind != ChangeKind::ActiveSheet) modified_ = true;
    // A listener may remove itself while being told.
    const auto listeners = listeners_;
    // The round runs over the copy, so a listener removed during it may still be called once more,
    // and one added during it first hears the next change.
    for (const auto& [id, listener] : listeners) listener({sheet, kind, area});
}

std::string Workbook::nextSheetName() {
    std::string name;
    do {
        // The counter only goes up, and a name in use is skipped: with the counter at 1 and a
        // sheet renamed to "sheet2", the next name is Sheet3, because letter case does not count.
        name = "Sheet" + std::to_string(++sheetCounter_);
    } while (std::any_of(sheets_.begin(), sheets_.end(),
                         [&](auto& s) { return sameName(s->name(), name); }));
    return name;
}

std::shared_ptr<Worksheet> Workbook::sheet(int index) const {
    if (index < 1 || index > sheetCount())
        throw Error("シート番号 " + std::to_string(index) + " はありません (the workbook has " +
                    std::to_string(sheetCount()) + " sheets)");
    return sheets_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<Worksheet> Workbook::sheet(std::string_view name) const {
    for (const auto& s : sheets_)
        if (sameName(s->name(), name)) return s;
    throw Error("シート「" + std::string(name) + "」はありません (no such sheet)");
}

int Workbook::indexOf(const Worksheet& s) const {
    // A sheet is known by its address, not by its name, so an equally named sheet of another
    // workbook gives 0.
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == &s) return static_cast<int>(i + 1);
    return 0;
}

std::shared_ptr<Worksheet> Workbook::addSheetBeforeActive() {
    auto s = std::make_shared<Worksheet>(nextSheetName(), styles_);
    s->setChangeSink(this);
    // Done before the sheet joins the list, so that dates written to it use the same date system
    // as the other sheets.
    s->setDate1904(date1904_);
    // With active_ at 2 of three sheets, the new one goes in at offset 1 and becomes number 2,
    // while the sheet that was active moves to 3.
    sheets_.insert(sheets_.begin() + (active_ - 1), s);
    // active_ now names the new sheet's position.
    notify(nullptr, ChangeKind::Sheets, {});
    return s;
}

int Workbook::addCustomXml(std::string xml) {
    customXml_.push_back({std::move(xml), {}, nextCustomXml_++});
    notify(nullptr, ChangeKind::CustomXml, {});
    return customXml_.back().id;
}

void Workbook::loadCustomXml(std::string xml, std::string partName) {
    // Unlike addCustomXml this sends no notice, so reading a file does not mark the workbook
    // modified.
    customXml_.push_back({std::move(xml), std::move(partName), nextCustomXml_++});
}

void Workbook::restoreCustomXml(std::vector<CustomXml> parts) {
    // Equal lists, ids included, end here, so an undo that leaves the XML as it is neither marks
    // the workbook nor tells the listeners.
    if (parts == customXml_) return;
    customXml_ = std::move(parts);
    // The next id only rises: after parts 2 and 5 are put back it is at least 6, and stays higher
    // if higher ids were already given out.
    for (const auto& c : customXml_) nextCustomXml_ = std::max(nextCustomXml_, c.id + 1);
    notify(nullptr, ChangeKind::CustomXml, {});
}

const CustomXml* Workbook::findCustomXml(int id) const {
    // The pointer leads into customXml_, so it holds only until a part is added, removed or
    // restored.
    for (const auto& c : customXml_)
        if (c.id == id) return &c;
    return nullptr;
}

void Workbook::removeCustomXml(int id) {
    const auto n = std::erase_if(customXml_, [id](const CustomXml& c) { return c.id == id; });
    if (!n)
        throw Error("このカスタム XML は削除されています (the custom XML part no longer exists)");
    notify(nullptr, ChangeKind::CustomXml, {});
}

void Workbook::renameSheet(Worksheet& s, std::string_view name) {
    if (name.empty() || core::utf8Length(name) > 31)
        throw Error("シート名は 1 から 31 文字です (a sheet name has 1 to 31 characters)");
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos || name.front() == '\'' ||
        name.back() == '\'')
        throw Error("シート名「" + std::string(name) +
                    "」に使えない文字があります (a sheet name may not contain : \\ / ? * [ ])");
    // Tabs and line ends included: a sheet tab shows one line of visible text.
    if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < 0x20; }))
        throw Error(
            "シート名に制御文字は使えません (a sheet name may not contain control characters)");
    // The sheet itself is left out of the comparison, so a rename that only changes the case of
    // its own name passes.
    for (const auto& other : sheets_)
        if (other.get() != &s && sameName(other->name(), name))
            throw Error("シート名「" + std::string(name) + "」は既にあります (name already used)");
    // The sheet's own setter checks nothing, so all the rules above must have passed by now. A
    // failed check leaves the old name in place.
    s.setNameUnchecked(std::string(name));
    notify(nullptr, ChangeKind::Sheets, {});
}

void Workbook::activate(const Worksheet& s) {
    const int i = indexOf(s);
    if (i == 0) throw Error("このシートはこのブックにありません (sheet not in this workbook)");
    active_ = i;
    notify(&s, ChangeKind::ActiveSheet, {});
}

void Workbook::restoreModified(bool modified) {
    // Set directly, then announced as ActiveSheet with no sheet: any other kind sent through
    // notify() would set the flag again. Listeners must therefore accept a null sheet with this
    // kind.
    modified_ = modified;
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) listener({nullptr, ChangeKind::ActiveSheet, {}});
}

void Workbook::saveAs(const std::string& path) {
    // The write comes first. When it throws, the workbook stays modified and keeps its former path
    // and name.
    xlsx::writeWorkbook(*this, path);
    modified_ = false;
    setFile(path);
}

void Workbook::setFile(const std::string& path) {
    path_ = path;
    name_ = core::fileNameOf(path);
}

void Workbook::setDate1904(bool on) {
    // Kept here as well as in the sheets, since sheets added or loaded later take their setting
    // from this field.
    date1904_ = on;
    for (auto& s : sheets_) s->setDate1904(on);
}

void Workbook::appendLoadedSheet(std::shared_ptr<Worksheet> sheet) {
    // Connected and given the date system before it joins the list. No notice is sent, as loading
    // is not a change.
    sheet->setChangeSink(this);
    sheet->setDate1904(date1904_);
    sheets_.push_back(std::move(sheet));
}

void Application::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    // Runs after visible_ is set, so a listener that asks the application sees the new state.
    // Setting the same value again tells nobody.
    for (auto& l : visibilityListeners_) l(*this);
}

void Application::onVisibleChanged(std::function<void(Application&)> listener) {
    visibilityListeners_.push_back(std::move(listener));
}

void Application::onWorkbookAdded(std::function<void(const std::shared_ptr<Workbook>&)> listener) {
    workbookListeners_.push_back(std::move(listener));
}

void Application::setSheetsInNewWorkbook(int n) {
    if (n < 1 || n > 255)
        throw Error("新しいブックのシート数は 1 から 255 です (sheets in a new workbook: 1..255)");
    sheetsInNewWorkbook_ = n;
}

void Application::addOpenedWorkbook(const std::shared_ptr<Workbook>& wb) {
    workbooks_.push_back(wb);
    for (auto& l : workbookListeners_) l(wb);
}

std::shared_ptr<Workbook> Application::addWorkbook() {
    // Counted across the process, not per instance: two new charts of one run of the
    // program are Book1 and Book2, so that their windows can be told apart.
    static std::atomic<int> counter{0};
    // The increment is atomic, so workbooks made on different threads still get different numbers.
    auto wb = std::make_shared<Workbook>("Book" + std::to_string(++counter), sheetsInNewWorkbook_);
    workbooks_.push_back(wb);
    for (auto& l : workbookListeners_) l(wb);
    return wb;
}

}  // namespace engine
