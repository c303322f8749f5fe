// CSV as the spreadsheet and text editors write it.
#include "plan_csv.h"

#include <optional>
#include <stdexcept>

#include "text_encoding.h"

namespace cli {

// Decodes text files to UTF-8, splits CSV into records, and writes fields and lines that the same
// code reads back. On the way in, fileText or planText comes first, as parseCsv looks for its
// commas, quotes and line ends in the decoded text, and planFieldText then restores a label. On
// the way out, planFieldWritten marks a label before csvLine quotes it, and toCp932 encodes the
// finished text. Bad input ends in std::runtime_error.
std::string fileText(std::string_view bytes, const std::string& what, const std::string& whatEn) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // UTF-8 is tried first because many UTF-8 byte sequences would also pass as CP932 and come out
    // as other characters.
    if (isUtf8(bytes)) return std::string(bytes);
    if (auto text = utf8FromCp932(bytes)) return *std::move(text);
    throw std::runtime_error(what + "の文字が UTF-8 でも CP932 でもありません (" + whatEn +
                             " is neither UTF-8 nor CP932 text)");
}

std::string planText(std::string_view bytes) { return fileText(bytes, "計画表", "the plan"); }

void parseCsv(std::string_view text, std::size_t maxFields,
              const std::function<bool(const CsvRecord&)>& each) {
    CsvRecord record;
    std::string field;
    int line = 1, quoteLine = 0;
    bool quoted = false, any = false;
    bool inField = false;  // the field has begun, so a quote no longer opens it
    const auto endField = [&] {
        // Tested before the field is kept: with maxFields 3, "a,b,c,d" throws as d ends.
        if (record.fields.size() == maxFields)
            throw std::runtime_error("計画の " + std::to_string(record.line) + " 行目の列が " +
                                     std::to_string(maxFields) + " を超えます (too many fields)");
        record.fields.push_back(std::move(field));
        field.clear();
        inField = false;
    };
    // False once `each` has had enough.
    const auto endRecord = [&] {
        endField();
        // `any` tells an empty line from an empty field: a blank line is skipped, while a lone
        // comma gives a record of two empty fields.
        const bool more = !any || each(record);
        record = {};
        any = false;
        return more;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Follows the line count only until the record's first character, so a record with line
        // ends inside quotes keeps the number of its first line.
        if (!any) record.line = line;
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // inField stays true, so text after the closing quote joins the field: "a"b reads
                // as ab.
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && !inField) {
            quoted = true;
            quoteLine = line;
            inField = any = true;
        } else if (c == ',') {
            endField();
            any = true;
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as one line end, and a CR alone ends a record too.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (!endRecord()) return;
            ++line;
        } else {
            // A quote inside an unquoted field is a character of it, as spreadsheets read it.
            field += c;
            inField = any = true;
        }
    }
    if (quoted)
        throw std::runtime_error("計画の " + std::to_string(quoteLine) +
                                 " 行目の引用符が閉じていません (unclosed quote)");
    // Delivers a last line that has no line end; after a final line end `any` is false and nothing
    // is sent.
    endRecord();
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        if (i) line += ',';
        const bool quoted = f.find_first_of(",\"\r\n") != std::string::npos ||
                            (!f.empty() && (f.front() == ' ' || f.back() == ' '));
        if (!quoted) {
            line += f;
            continue;
        }
        line += '"';
        for (char c : f) line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    return line + "\r\n";
}

namespace {
bool readAsFormula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}
// Whether the text is one the prefix stands before (an apostrophe with one before it is
// such a text itself, so that every text comes back).
bool prefixed(const std::string& t) {
    // Example: =A1 is written '=A1, and '=A1 is written ''=A1, each losing one apostrophe when
    // read. 'abc needs no prefix and is left alone both ways.
    return !t.empty() && (readAsFormula(t[0]) ||
                          (t[0] == '\'' && t.size() > 1 && (readAsFormula(t[1]) || t[1] == '\'')));
}
}  // namespace

std::string planFieldWritten(const std::string& text) { return prefixed(text) ? "'" + text : text; }

std::string planFieldText(const std::string& field) {
    return field.size() > 1 && field[0] == '\'' && prefixed(field.substr(1)) ? field.substr(1)
                                                                             : field;
}

std::string toCp932(std::string_view text) {
    std::size_t bad = 0;
    if (auto bytes = cp932FromUtf8(text, bad)) return *std::move(bytes);
    // `bad` is a byte offset, so the end moves past the continuation bytes (10xxxxxx) to quote the
    // whole character: a three-byte one at 4 ends at 7.
    std::size_t end = bad + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    throw std::runtime_error("「" + std::string(text.substr(bad, end - bad)) +
                             "」は CP932 にない文字です: --cp932 を外すと UTF-8 で書きます "
                             "(a character CP932 does not have)");
}

}  // namespace cli
