// A tiny recursive-descent reader for the supported formula forms.
#include "engine/formula.h"

#include "core/ascii.h"

#include <charconv>

#include "engine/cell_ref.h"
#include "engine/error.h"
#include "engine/number_format.h"

namespace engine {

namespace {
class Reader {
public:
    Reader(std::string_view s, const CellReader& read) : s_(s), read_(read) {}

    std::optional<FormulaResult> expression() {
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
    bool atEnd() const { return i_ >= s_.size(); }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void skipSpace() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    }
    bool accept(char c) {
        skipSpace();
        if (peek() != c) return false;
        ++i_;
        return true;
    }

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

    std::optional<FormulaResult> numberLiteral() {
        double v = 0;
        auto res = std::from_chars(s_.data() + i_, s_.data() + s_.size(), v);
        if (res.ec != std::errc()) return std::nullopt;
        i_ = static_cast<std::size_t>(res.ptr - s_.data());
        return FormulaResult{ValueKind::Number, v, {}, {}};
    }

    std::optional<FormulaResult> nameOrReference() {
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
        const CellValue v = read_(ref.top, ref.left);
        FormulaResult r{v.kind, v.number, v.text, {{ref.top, ref.left}}};
        return r;
    }

    std::optional<FormulaResult> call(std::string_view name) {
        std::vector<FormulaResult> args;
        if (!accept(')')) {
            do {
                auto a = expression();
                if (!a) return std::nullopt;
                args.push_back(std::move(*a));
            } while (accept(','));
            if (!accept(')')) return std::nullopt;
        }
        if (core::equalsIgnoringAsciiCase(name, "TEXT") && args.size() == 2 &&
            args[1].kind == ValueKind::Text)
            return text(args[0], args[1].text);
        return std::nullopt;
    }

    static std::optional<FormulaResult> text(const FormulaResult& value, const std::string& code) {
        FormulaResult r{ValueKind::Text, 0, {}, value.references};
        if (value.kind == ValueKind::Text)
            r.text = value.text;
        else if (value.kind == ValueKind::Empty)
            r.text = formatNumber(0, code);
        else
            r.text = formatNumber(value.number, code);
        return r;
    }

    std::string_view s_;
    const CellReader& read_;
    std::size_t i_ = 0;
};
}  // namespace

std::optional<FormulaResult> evaluateFormula(std::string_view formula, const CellReader& read) {
    Reader reader(formula, read);
    auto r = reader.expression();
    if (!r || !reader.atEnd()) return std::nullopt;
    return r;
}

}  // namespace engine
