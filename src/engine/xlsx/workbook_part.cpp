// xl/workbook.xml: the sheet list, the active tab and the calculation settings.
#include "engine/workbook.h"
#include "engine/xlsx/parts.h"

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
