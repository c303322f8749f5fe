// A bar plan for `tarvelo-cli bars`: CSV text (UTF-8 with or without a byte-order mark, or
// CP932 as the spreadsheet saves CSV on Japanese systems) split into records.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct CsvRecord {
    int line = 0;  // where the record starts in the file, from 1
    std::vector<std::string> fields;
};

// A text file's bytes as UTF-8: a byte-order mark dropped, text that is not UTF-8 read as
// CP932. Throws std::runtime_error naming the file (`what`, `whatEn`) for bytes that are
// neither.
std::string fileText(std::string_view bytes, const std::string& what, const std::string& whatEn);
// A plan's bytes, as fileText reads them.
std::string planText(std::string_view bytes);

// Records of RFC 4180 CSV: fields in double quotes may hold commas, line ends and doubled
// quotes; a quote inside an unquoted field is read as it stands; lines end with CR LF or
// LF; empty lines are skipped. Each record goes to `each` as soon as it is read, and the
// reading stops when `each` returns false: a plan is refused at its first bad line, not
// held whole first. Throws std::runtime_error naming the line of an unclosed quote, or of
// a record of more than `maxFields` fields (found before they are kept).
void parseCsv(std::string_view text, std::size_t maxFields,
              const std::function<bool(const CsvRecord&)>& each);

// One CSV line (CR LF ended) of `fields`, each quoted when it holds a comma, a quote, a
// line end or spaces at either end, as parseCsv reads it back.
std::string csvLine(const std::vector<std::string>& fields);

// A free-text field (a label) as the plan holds it: one that a spreadsheet would read as a
// formula (=, +, -, @, a tab or CR first) gets the spreadsheet's text prefix, an apostrophe;
// so does one that begins with an apostrophe before such a character. planFieldText reads
// it back as it was.
std::string planFieldWritten(const std::string& text);
std::string planFieldText(const std::string& field);

// UTF-8 text as CP932 bytes; throws std::runtime_error naming the first character CP932
// does not have.
std::string toCp932(std::string_view text);

}  // namespace cli
