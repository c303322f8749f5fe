// A tiny recursive-descent reader for the supported formula forms.
#include "engine/formula.h"

#include <cctype>

#include "engine/cell_ref.h"

#include <array>
#include <charconv>

#include "core/ascii.h"
#include "engine/error.h"
#include "engine/number_format.h"

namespace engine {

namespace {
// Reads the text once, left to right. The methods share the cursor i_: each starts where the last
// one stopped and leaves it after what it took, never going back. An empty result means the
// formula cannot be computed and is handed up unchanged through all callers. Both the text and the
// cell reader are only referred to, so they must outlive the object.
class Reader {
public:
    Reader(std::string_view s, const CellReader& read) : s_(s), read_(read) {}

    std::optional<FormulaResult> expression() {
        // Deeper than the spreadsheet's own limit: left uncomputed, and the reader's stack
        // stays bounded whatever the text.
        if (depth_ >= kMaxNesting) return std::nullopt;
        // An argument comes back here by way of term, nameOrReference and call, so depth_ grows by
        // one for each nested call and is taken back on failure too.
        ++depth_;
        auto r = term();
        --depth_;
        return r;
    }
    bool atEnd() const { return i_ >= s_.size(); }

private:
    static constexpr int kMaxNesting = 64;

    // The first character decides the form, and there are no operators: in 1+2 the number 1 is
    // read, the cursor stays at the plus, and evaluateFormula turns the formula down. Blanks after
    // the term are skipped so that they do not count as such a rest.
    std::optional<FormulaResult> term() {
        skipSpace();
        std::optional<FormulaResult> r;
        if (peek() == '"')
            r = stringLiteral();
        else if (isDigit(peek()) || peek() == '-' || peek() == '.')
            r = numberLiteral();
        else
            r = nameOrReference();
        skipSpace();
        return r;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    // The NUL given at the end matches no form, so callers need no bounds check of their own.
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void skipSpace() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    }
    // Blanks are skipped even when the character is not there; only a match moves the cursor past
    // it.
    bool accept(char c) {
        skipSpace();
        if (peek() != c) return false;
        ++i_;
        return true;
    }

    // Starts on the opening quote. A doubled quote stands for one, so "a""b" gives a"b; a text
    // without its closing quote is refused.
    std::optional<FormulaResult> stringLiteral() {
        ++i_;
        FormulaResult r{ValueKind::Text, 0, {}, {}};
        while (i_ < s_.size()) {
            if (s_[i_] == '"') {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == '"') {
                    r.text.push_back('"');
                    i_ += 2;
                    continue;
                }
                ++i_;
                return r;
            }
            r.text.push_back(s_[i_++]);
        }
        return std::nullopt;
    }

    // The sign belongs to the literal: -5 is read, while -A1 has no digits after the sign and is
    // refused, as is a number too large for a double.
    std::optional<FormulaResult> numberLiteral() {
        double v = 0;
        auto res = std::from_chars(s_.data() + i_, s_.data() + s_.size(), v);
        if (res.ec != std::errc()) return std::nullopt;
        i_ = static_cast<std::size_t>(res.ptr - s_.data());
        return FormulaResult{ValueKind::Number, v, {}, {}};
    }

    std::optional<FormulaResult> nameOrReference() {
        // A colon is not part of the word, so A1:B2 stops after A1 and the rest makes the formula
        // uncomputed.
        const std::size_t start = i_;
        while (i_ < s_.size() && (isAlpha(s_[i_]) || isDigit(s_[i_]) || s_[i_] == '$')) ++i_;
        const std::string_view word = s_.substr(start, i_ - start);
        if (word.empty()) return std::nullopt;
        if (accept('(')) return call(word);
        CellRect ref;
        try {
            ref = parseRangeRef(word);
        } catch (const Error&) {
            return std::nullopt;  // a name we do not know: leave the formula uncomputed
        }
        // The cell's position travels with its value, so that the result can tell which cells it
        // came from.
        const CellValue v = read_(ref.top, ref.left);
        FormulaResult r{v.kind, v.number, v.text, {{ref.top, ref.left}}};
        return r;
    }

    std::optional<FormulaResult> call(std::string_view name) {
        // TEXT, the one function computed, takes two arguments: those are kept, any more
        // only read (a chart has one on every weekday, so no list is allocated for them).
        std::array<FormulaResult, 2> args;
        // Counts every argument, including those not kept, so that TEXT with three is not taken
        // for one with two.
        std::size_t count = 0;
        if (!accept(')')) {
            do {
                auto a = expression();
                if (!a) return std::nullopt;
                if (count < args.size()) args[count] = std::move(*a);
                ++count;
            } while (accept(','));
            if (!accept(')')) return std::nullopt;
        }
        if (core::equalsIgnoringAsciiCase(name, "TEXT") && count == 2 &&
            args[1].kind == ValueKind::Text)
            return text(std::move(args[0]), args[1].text);
        return std::nullopt;
    }

    // Only the references of the value are passed on, not those of the format code. An empty cell
    // is formatted as 0; a boolean goes by its number.
    static std::optional<FormulaResult> text(FormulaResult&& value, const std::string& code) {
        FormulaResult r{ValueKind::Text, 0, {}, std::move(value.references)};
        if (value.kind == ValueKind::Text)
            r.text = formatTextValue(value.text, code).text;
        else if (value.kind == ValueKind::Empty)
            r.text = formatNumber(0, code);
        else
            r.text = formatNumber(value.number, code);
        return r;
    }

    std::string_view s_;
    const CellReader& read_;
    std::size_t i_ = 0;
    int depth_ = 0;
};
}  // namespace

std::optional<FormulaResult> evaluateFormula(std::string_view formula, const CellReader& read) {
    Reader reader(formula, read);
    auto r = reader.expression();
    // A result counts only if the whole text was used up; a valid beginning is not enough. The
    // text comes without its leading equals sign, which no term can start with.
    if (!r || !reader.atEnd()) return std::nullopt;
    return r;
}

}  // namespace engine

namespace engine {

namespace {
// The high bit takes in each byte of a non-ASCII UTF-8 character, so a name in such letters stays
// one token and no part of it is mistaken for a reference.
bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '$' || c == '\\' || (c & 0x80);
}

// A1 with optional $ before the column and the row; the moved reference, or nullopt when
// `token` is not one.
std::optional<std::string> shiftedReference(std::string_view token, int rows, int cols) {
    std::size_t i = 0;
    const bool colFixed = i < token.size() && token[i] == '$';
    if (colFixed) ++i;
    const std::size_t colStart = i;
    int col = 0;
    // Letters are digits in base 26 with A as 1: AB is 1 * 26 + 2 = 28. The limits of three
    // letters and eight digits keep both numbers from overflowing; a longer token fails the check
    // below.
    while (i < token.size() && i - colStart < 3 &&
           std::isalpha(static_cast<unsigned char>(token[i])))
        col = col * 26 + (std::toupper(static_cast<unsigned char>(token[i++])) - 'A' + 1);
    if (i == colStart) return std::nullopt;
    const bool rowFixed = i < token.size() && token[i] == '$';
    if (rowFixed) ++i;
    const std::size_t rowStart = i;
    long long row = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])) &&
           i - rowStart < 8)
        row = row * 10 + (token[i++] - '0');
    if (i == rowStart || i != token.size() || row < 1 || row > kMaxRows || col > kMaxColumns)
        return std::nullopt;
    // A part fixed by a dollar sign keeps its place. The sum is made in long long, so a large
    // offset cannot overflow before the range check.
    const long long newRow = rowFixed ? row : row + rows;
    const long long newCol = colFixed ? col : col + cols;
    if (newRow < 1 || newRow > kMaxRows || newCol < 1 || newCol > kMaxColumns) return "#REF!";
    std::string name = cellName(static_cast<int>(newRow), static_cast<int>(newCol));
    const auto digit = name.find_first_of("0123456789");
    // The row's sign goes in first, since one put before the column would move the digit's
    // position: C$4 moved one column right becomes D4, then D$4.
    if (rowFixed) name.insert(digit, "$");
    if (colFixed) name.insert(0, "$");
    return name;
}
}  // namespace

// Cuts the formula into tokens and copies everything but references unchanged. The colon of a
// range is copied like an operator, so A1:B2 has its two ends moved separately.
std::string shiftFormula(std::string_view f, int rows, int cols) {
    std::string out;
    out.reserve(f.size() + 8);
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            // A text or a quoted sheet name, its quote doubled inside.
            std::size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == c) {
                    if (j + 1 < f.size() && f[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Takes in the closing quote; where there is none, the rest of the formula is copied.
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
        } else if (c == '[') {
            // A structured reference or an external book: left as it stands.
            const auto close = f.find(']', i);
            const std::size_t j = close == std::string_view::npos ? f.size() : close + 1;
            out.append(f.substr(i, j - i));
            i = j;
        } else if (isNameChar(c)) {
            std::size_t j = i;
            while (j < f.size() && isNameChar(f[j])) ++j;
            const std::string_view token = f.substr(i, j - i);
            // A function or sheet name can look like a cell, as in LOG10(A1) or Q1!A1. What
            // follows the name is a token of its own and is still moved.
            const bool callOrSheet = j < f.size() && (f[j] == '(' || f[j] == '!');
            const bool number = std::isdigit(static_cast<unsigned char>(c)) || c == '.';
            std::optional<std::string> moved;
            if (!callOrSheet && !number) moved = shiftedReference(token, rows, cols);
            out += moved ? *moved : std::string(token);
            // The exponent of a number (1E+3) belongs to it.
            if (number && j < f.size() && (f[j] == '+' || f[j] == '-') &&
                (token.back() == 'E' || token.back() == 'e')) {
                out += f[j++];
                while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
                    out += f[j++];
            }
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Errs towards true: a mark inside a text literal counts as well. INDIRECT makes its reference
// from text when it is computed, so the formula need not show a sheet name; it is looked for in
// any letter case.
bool mayReadOtherSheets(std::string_view formula) {
    if (formula.find_first_of("![") != std::string_view::npos) return true;
    return core::asciiLowered(formula).find("indirect") != std::string::npos;
}

}  // namespace engine
