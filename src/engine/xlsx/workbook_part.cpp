// xl/workbook.xml: the sheet list, the active tab and the calculation settings; written
// back for a workbook read from a file with its sheets as they are now.
#include <algorithm>
#include <map>
#include "engine/workbook.h"

#include "engine/xlsx/parts.h"
#include "engine/xlsx/readers.h"

namespace engine::xlsx {

std::string workbookPart(const Workbook& wb) {
    auto doc = newDocument();
    auto book = doc.append_child("workbook");
    book.append_attribute("xmlns") = ns::kMain;
    book.append_attribute("xmlns:r") = ns::kRel;
    book.append_child("workbookPr");
    auto view = book.append_child("bookViews").append_child("workbookView");
    view.append_attribute("activeTab") = wb.activeSheet() - 1;
    auto sheets = book.append_child("sheets");
    for (int i = 1; i <= wb.sheetCount(); ++i) {
        auto s = sheets.append_child("sheet");
        s.append_attribute("name") = xstring(wb.sheet(i)->name()).c_str();
        s.append_attribute("sheetId") = i;
        s.append_attribute("r:id") = ("rId" + std::to_string(i)).c_str();
    }
    // Formulas the engine could not compute carry no result: let the reader compute all.
    auto calc = book.append_child("calcPr");
    calc.append_attribute("calcId") = 191029;
    calc.append_attribute("fullCalcOnLoad") = 1;
    return serialize(doc);
}

}  // namespace engine::xlsx

namespace engine::xlsx {

std::string relationshipIdOf(pugi::xml_node node) {
    // r:id, whatever prefix the file gave the relationships namespace.
    for (auto a : node.attributes()) {
        const std::string_view name = a.name();
        if (name.size() > 3 && name.substr(name.size() - 3) == ":id") return a.value();
    }
    return {};
}

std::string workbookPart(const BookSource& src, const std::vector<SheetEntry>& worksheets,
                         int activeSheet, bool recalculate) {
    pugi::xml_document doc;
    doc.reset(src.workbook);
    auto book = doc.document_element();
    auto sheets = book.child("sheets");
    std::vector<pugi::xml_node> asRead;
    long long nextSheetId = 1;
    for (auto s : sheets.children("sheet")) {
        asRead.push_back(s);
        nextSheetId = std::max(nextSheetId, s.attribute("sheetId").as_llong(0) + 1);
    }
    // The sheet list in the model's order, sheets of other kinds where they were.
    std::vector<pugi::xml_node> order;
    int activeTab = 0;
    for (std::size_t i = 0; i <= worksheets.size(); ++i) {
        for (const auto& other : src.otherSheets)
            if (other.worksheetsBefore == static_cast<int>(i))
                order.push_back(asRead[static_cast<std::size_t>(other.sheetElement)]);
        if (i == worksheets.size()) break;
        const SheetEntry& e = worksheets[i];
        if (static_cast<int>(i) + 1 == activeSheet) activeTab = static_cast<int>(order.size());
        pugi::xml_node node;
        if (e.sheetElement >= 0) {
            node = asRead[static_cast<std::size_t>(e.sheetElement)];
        } else {
            node = sheets.append_child("sheet");
            node.append_attribute("name");
            node.append_attribute("sheetId") = nextSheetId++;
            node.append_attribute("r:id") = e.relId.c_str();
            if (!book.attribute("xmlns:r")) book.append_attribute("xmlns:r") = ns::kRel;
        }
        if (unxstring(node.attribute("name").value()) != e.name)
            node.attribute("name") = xstring(e.name).c_str();
        order.push_back(node);
    }
    std::map<int, int> placeOf;  // position as read (every kind of sheet) -> position now
    for (std::size_t k = 0; k < order.size(); ++k)
        for (std::size_t old = 0; old < asRead.size(); ++old)
            if (asRead[old] == order[k]) placeOf[static_cast<int>(old)] = static_cast<int>(k);
    for (auto s : order) sheets.append_move(s);

    if (auto view = book.child("bookViews").child("workbookView")) {
        if (activeSheet == 0)
            if (auto it = placeOf.find(view.attribute("activeTab").as_int(0)); it != placeOf.end())
                activeTab = it->second;
        (view.attribute("activeTab") ? view.attribute("activeTab")
                                     : view.append_attribute("activeTab")) = activeTab;
        // The first tab the strip shows follows its sheet; gone, the strip starts at the
        // beginning; never past the active tab.
        if (auto first = view.attribute("firstSheet")) {
            const auto it = placeOf.find(first.as_int(-1));
            if (it == placeOf.end())
                view.remove_attribute(first);
            else
                first = std::min(it->second, activeTab);
        }
    }
    // Names that belong to one sheet follow it to its new place.
    for (auto name : book.child("definedNames").children("definedName"))
        if (auto local = name.attribute("localSheetId"))
            if (auto it = placeOf.find(local.as_int(-1)); it != placeOf.end()) local = it->second;
    if (recalculate) {
        // Cells changed here may feed formulas the engine does not compute.
        auto calc = book.child("calcPr");
        if (!calc) {
            calc = book.append_child("calcPr");
            for (auto n = book.first_child(); n; n = n.next_sibling()) {
                const std::string_view name = n.name();
                if (name == "oleSize" || name == "customWorkbookViews" || name == "pivotCaches" ||
                    name == "smartTagPr" || name == "smartTagTypes" || name == "webPublishing" ||
                    name == "fileRecoveryPr" || name == "webPublishObjects" || name == "extLst") {
                    book.insert_move_before(calc, n);
                    break;
                }
            }
        }
        (calc.attribute("fullCalcOnLoad") ? calc.attribute("fullCalcOnLoad")
                                          : calc.append_attribute("fullCalcOnLoad")) = 1;
    }
    return serialize(doc);
}

}  // namespace engine::xlsx
