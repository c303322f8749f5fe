// The rows of a worksheet part's sheetData: written as text straight into the part rather
// than through the XML document (a tenth of the time for a large sheet), whole or a piece at
// a time.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/column_name.h"
#include "engine/worksheet.h"
#include "engine/xlsx/worksheet_writers.h"

namespace engine::xlsx {

namespace {
// The rows of sheetData, the bulk of a sheet, are written as text straight into the part
// rather than through the document (a tenth of the time for a large sheet).
class RowsWriter {
public:
    // With a sink, whole rows are handed to it whenever `out` holds a piece's worth, so
    // that a large sheet never stands whole in memory; without, they stay in `out`.
    RowsWriter(std::string& out, SharedStrings& sst, const Kept& kept, const PartSink* sink)
        : out_(out), sst_(sst), kept_(kept), sink_(sink) {}

    bool handedOn() const { return handedOn_; }

    void write(const Worksheet& sheet) {
        int lastRow = std::max(sheet.lastRow(), sheet.customHeightRows());
        if (!sheet.hiddenRows().empty()) lastRow = std::max(lastRow, *sheet.hiddenRows().rbegin());
        if (kept_.source)
            for (const auto& [r, node] : kept_.source->rows) lastRow = std::max(lastRow, r);
        for (int r = 1; r <= lastRow; ++r) {
            const bool custom = sheet.hasCustomHeight(r) || sheet.isRowHidden(r) ||
                                (kept_.source && kept_.source->rows.count(r));
            const int lastCol = sheet.lastColumnInRow(r);
            bool any = false;
            for (int c = 1; c <= lastCol && !any; ++c) {
                const Cell* cell = sheet.find(r, c);
                any = cell->style != 0 || !cell->isBlank() || cell->kept;
            }
            if (!any && !custom) continue;
            out_ += "<row r=\"";
            appendInt(r);
            out_ += '"';
            writeRowAttributes(sheet, r);
            out_ += '>';
            for (int c = 1; c <= lastCol; ++c) {
                const Cell* cell = sheet.find(r, c);
                if (cell->style == 0 && cell->isBlank() && !cell->kept) continue;
                if (!writeKeptCell(*cell, r, c)) writeCell(*cell, r, c);
            }
            out_ += "</row>";
            if (sink_ && out_.size() >= kPieceBytes) {
                (*sink_)(out_);
                out_.clear();
                handedOn_ = true;
            }
        }
    }

private:
    void appendInt(long long v) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        out_.append(buf, end);
    }

    // XML text or attribute content of a string already in the file format's form.
    void appendEscaped(std::string_view s) {
        for (char ch : s) {
            switch (ch) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                case '"': out_ += "&quot;"; break;
                default: out_ += ch;
            }
        }
    }

    void attribute(const char* name, std::string_view value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        appendEscaped(value);
        out_ += '"';
    }

    void writeRowAttributes(const Worksheet& sheet, int r) {
        pugi::xml_node asRead;
        if (kept_.source)
            if (auto it = kept_.source->rows.find(r); it != kept_.source->rows.end())
                asRead = it->second;
        double heightAsRead = -1;
        if (asRead)
            if (auto it = kept_.source->rowHeights.find(r); it != kept_.source->rowHeights.end())
                heightAsRead = it->second;
        const bool custom = sheet.hasCustomHeight(r);
        const double height = sheet.setRowHeightPoints(r);
        for (auto a : asRead.attributes()) {
            const std::string_view n = a.name();
            if (n == "r" || n == "spans" || n == "hidden") continue;
            // The height as read stays as written, with or without customHeight.
            if ((n == "ht" || n == "customHeight") && !(custom && heightAsRead == height)) continue;
            attribute(a.name(), a.value());
        }
        if (custom && !(asRead && heightAsRead == height)) {
            attribute("ht", number(height));
            out_ += " customHeight=\"1\"";
        }
        if (sheet.isRowHidden(r)) out_ += " hidden=\"1\"";
    }

    // A kept cell as read, unless it follows a shared formula whose first cell has
    // changed: that one is written from the model, which holds its formula moved into place.
    bool writeKeptCell(const Cell& cell, int r, int c) {
        if (!cell.kept || !kept_.source) return false;
        const auto it = kept_.source->cells.find(SheetSource::cellKey(r, c));
        if (it == kept_.source->cells.end()) {
            const auto& inlined = kept_.source->inlineCells;
            if (std::binary_search(inlined.begin(), inlined.end(), SheetSource::cellKey(r, c))) {
                writeInlineString(cell, r, c);
                return true;
            }
            const auto follower = kept_.source->sharedFollowers.find(SheetSource::cellKey(r, c));
            if (follower == kept_.source->sharedFollowers.end() ||
                !kept_.liveMasters.count(follower->second))
                return false;
            writeCell(cell, r, c, follower->second);
            return true;
        }
        const auto f = it->second.child("f");
        if (std::string_view(f.attribute("t").value()) == "shared" && !f.attribute("ref") &&
            !kept_.liveMasters.count(f.attribute("si").as_llong(-1)))
            return false;
        pugi::xml_document scratch;
        auto x = scratch.append_copy(it->second);
        (x.attribute("r") ? x.attribute("r") : x.prepend_attribute("r")) = cellName(r, c).c_str();
        x.remove_attribute("s");
        if (cell.style != 0) x.insert_attribute_after("s", x.attribute("r")) = cell.style;
        appendXml(x, out_);
        return true;
    }

    // A cell's start tag up to its type: <c r="B3" s="4"; made in place from the row's
    // digits and the column's letters, each worked out once, and appended at once, for it
    // is most of a sheet's bytes.
    void openCell(const Cell& cell, int r, int c) {
        if (r != row_) {
            row_ = r;
            rowDigits_.length = static_cast<std::uint8_t>(
                std::to_chars(rowDigits_.text.data(),
                              rowDigits_.text.data() + rowDigits_.text.size(), r)
                    .ptr -
                rowDigits_.text.data());
        }
        // Fixed-size copies (the letters and digits are padded): each is a move or two,
        // and the tag goes out in one append.
        std::array<char, 64> tag;  // <c r="XFD1048576" s="4294967295" at the longest
        std::memcpy(tag.data(), "<c r=\"", 6);
        std::size_t n = 6;
        const ShortText& letters = columnLetters(c);
        std::memcpy(tag.data() + n, letters.text.data(), 4);
        n += letters.length;
        std::memcpy(tag.data() + n, rowDigits_.text.data(), 8);
        n += rowDigits_.length;
        tag[n++] = '"';
        if (cell.style != 0) {
            std::memcpy(tag.data() + n, " s=\"", 4);
            n += 4;
            n = static_cast<std::size_t>(
                std::to_chars(tag.data() + n, tag.data() + tag.size(), cell.style).ptr -
                tag.data());
            tag[n++] = '"';
        }
        out_.append(tag.data(), n);
    }

    struct ShortText {
        std::array<char, 12> text{};
        std::uint8_t length = 0;
    };

    const ShortText& columnLetters(int c) {
        const auto at = static_cast<std::size_t>(c);
        if (at >= columns_.size()) columns_.resize(at + 1);
        ShortText& l = columns_[at];
        if (l.length == 0) {
            const std::string name = core::columnName(c);  // at most three letters
            std::copy(name.begin(), name.end(), l.text.begin());
            l.length = static_cast<std::uint8_t>(name.size());
        }
        return l;
    }

    // A plain inline string as read, as the kept cell's XML would be written.
    void writeInlineString(const Cell& cell, int r, int c) {
        openCell(cell, r, c);
        out_ += " t=\"inlineStr\"><is><t>";
        for (char ch : cell.text.str()) {
            switch (ch) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                default: out_ += ch;
            }
        }
        out_ += "</t></is></c>";
    }

    // The cell from the model; one following shared formula `sharedIndex` is written as the
    // file had it, with the index in place of its formula.
    void writeCell(const Cell& cell, int r, int c,
                   std::optional<long long> sharedIndex = std::nullopt) {
        openCell(cell, r, c);
        if (cell.hasFormula) {
            if (cell.kind == ValueKind::Text) out_ += " t=\"str\"";
            if (cell.kind == ValueKind::Boolean) out_ += " t=\"b\"";
            if (sharedIndex) {
                out_ += "><f t=\"shared\" si=\"";
                out_ += std::to_string(*sharedIndex);
                out_ += "\"/>";
            } else {
                out_ += "><f>";
                appendEscaped(xstring(cell.formula.str()));
                out_ += "</f>";
            }
            if (cell.kind == ValueKind::Text) {
                out_ += "<v>";
                appendEscaped(xstring(cell.text.str()));
                out_ += "</v>";
            } else if (cell.kind != ValueKind::Empty) {
                out_ += "<v>";
                out_ += number(cell.number);
                out_ += "</v>";
            }
            out_ += "</c>";
            return;
        }
        switch (cell.kind) {
            case ValueKind::Empty: out_ += "/>"; return;
            case ValueKind::Number:
                out_ += "><v>";
                out_ += number(cell.number);
                out_ += "</v></c>";
                return;
            case ValueKind::Boolean:
                out_ += cell.number != 0 ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
                return;
            case ValueKind::Text:
                out_ += " t=\"s\"><v>";
                appendInt(sst_.index(cell.text.str()));
                out_ += "</v></c>";
                return;
        }
    }

    static constexpr std::size_t kPieceBytes = 64 << 10;

    int row_ = 0;
    ShortText rowDigits_;             // of row_
    std::vector<ShortText> columns_;  // by column number, as they are met

    std::string& out_;
    SharedStrings& sst_;
    const Kept& kept_;
    const PartSink* sink_;
    bool handedOn_ = false;
};

// The part: the document (whose sheetData is empty) up to its sheetData, the rows, then the
// rest of the document. Without a sink all of it goes into `out`; with one, `out` holds the
// rows a piece at a time and everything is handed on.
void writeRowsPart(const pugi::xml_document& doc, const Worksheet& sheet, SharedStrings& sst,
                   const Kept& kept, std::string& out, const PartSink* sink) {
    const std::string whole = serialize(doc);
    const std::string_view text = whole;
    const auto at = text.find("<sheetData/>");
    const auto put = [&](std::string_view bytes) {
        if (sink)
            (*sink)(bytes);
        else
            out += bytes;
    };
    put(text.substr(0, at));
    const std::size_t rowsAt = out.size();
    out += "<sheetData>";
    RowsWriter writer(out, sst, kept, sink);
    writer.write(sheet);
    if (!writer.handedOn() && out.size() == rowsAt + 11) {
        out.resize(rowsAt);
        out += "<sheetData/>";
    } else {
        out += "</sheetData>";
    }
    if (sink) (*sink)(out);
    put(text.substr(at + 12));
}
}  // namespace

void writeWithRows(const pugi::xml_document& doc, const Worksheet& sheet, SharedStrings& sst,
                   const Kept& kept, const PartSink& sink) {
    std::string rows;
    rows.reserve(96 << 10);
    writeRowsPart(doc, sheet, sst, kept, rows, &sink);
}

std::size_t expectedPartBytes(const Worksheet& sheet) {
    std::size_t cells = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r)
        cells += static_cast<std::size_t>(sheet.lastColumnInRow(r));
    constexpr std::size_t kBytesPerCell = 24;  // a chart's cells take about that
    return 4096 + cells * kBytesPerCell;
}

std::string wholePartWithRows(const pugi::xml_document& doc, const Worksheet& sheet,
                              SharedStrings& sst, const Kept& kept) {
    std::string part;
    part.reserve(expectedPartBytes(sheet));  // written pages only are touched
    writeRowsPart(doc, sheet, sst, kept, part, nullptr);
    return part;
}

}  // namespace engine::xlsx
