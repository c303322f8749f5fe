// The number-format language: a code is split into sections of tokens once (kept by code),
// then a value picks its section and is laid into the tokens. Decimal digits are worked on
// as text from the value's 15 significant digits, as the spreadsheet rounds what it shows.
#include "engine/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ascii.h"
#include "core/day_serial.h"
#include "core/japanese_eras.h"
#include "core/number_text.h"

namespace engine {

namespace {

using core::asciiLower;

// --- tokens --------------------------------------------------------------------------------

enum class Kind {
    Literal,
    Digit,        // 0 # ?
    Point,        // the decimal point
    Exponent,     // E+ E- (ch '+' or '-')
    Slash,        // a fraction's bar
    Denominator,  // a fixed denominator (number)
    Text,         // @
    Fill,         // *x (text: x)
    General,
    Year,
    Month,
    Day,
    Weekday,  // aaa aaaa
    Hour,
    Minute,
    Second,
    SubSecond,  // .0 .00 .000 after seconds (count)
    AmPm,       // text: the two forms, count: 0 AM/PM, 1 A/P, 2 午前/午後
    Era,        // g gg ggg
    EraYear,    // e ee
    Elapsed,    // [h] [mm] [ss]: ch 'h' 'm' 's'
};

struct Token {
    Token(Kind k, std::string t = {}, char c = 0, int n = 0)
        : kind(k), text(std::move(t)), ch(c), count(n) {}
    Kind kind;
    std::string text;  // a literal's text, a fill's character
    char ch;           // a digit placeholder's character, an exponent's sign, an elapsed unit
    int count;         // letters in a date token; a fixed denominator
};

enum class Op { None, Lt, Le, Gt, Ge, Eq, Ne };

struct Section {
    std::vector<Token> tokens;
    Op op = Op::None;
    double bound = 0;
    int colour = 0;
    bool japanese = false;  // [$-411], [$-ja-JP]: Japanese month and weekday names
    bool gannen = false;    // [$-ja-JP-x-gannen]: 元 for an era's first year
    int dbnum = 0;          // [DBNum1..3]
    bool date = false;
    bool text = false;    // holds @
    bool number = false;  // holds digit placeholders
    bool thousands = false;
    int scale = 0;    // powers of 1000 divided by (trailing commas)
    int percent = 0;  // powers of 100 multiplied by
};

struct Parsed {
    std::vector<Section> sections;
    bool valid = true;
};

bool isDigitChar(char c) { return c == '0' || c == '#' || c == '?'; }

std::size_t utf8Length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

void addLiteral(Section& s, std::string_view text) {
    if (!s.tokens.empty() && s.tokens.back().kind == Kind::Literal)
        s.tokens.back().text.append(text);
    else
        s.tokens.emplace_back(Kind::Literal, std::string(text));
}

constexpr std::pair<std::string_view, int> kColourNames[] = {
    {"black", 1}, {"white", 2},  {"red", 3},     {"green", 4},
    {"blue", 5},  {"yellow", 6}, {"magenta", 7}, {"cyan", 8},
};

// A [...] tag; false when it is no tag this language has.
bool readTag(std::string_view tag, Section& s) {
    std::string lower;
    for (char c : tag) lower += asciiLower(c);
    for (const auto& [name, index] : kColourNames)
        if (lower == name) return s.colour = index, true;
    if (lower.starts_with("color")) {
        const int n = std::atoi(lower.c_str() + 5);
        if (n >= 1 && n <= 56) return s.colour = n, true;
        return false;
    }
    if (!tag.empty() && (tag[0] == '<' || tag[0] == '>' || tag[0] == '=')) {
        std::size_t at = 1;
        if (tag.starts_with("<="))
            s.op = Op::Le, at = 2;
        else if (tag.starts_with(">="))
            s.op = Op::Ge, at = 2;
        else if (tag.starts_with("<>"))
            s.op = Op::Ne, at = 2;
        else
            s.op = tag[0] == '<' ? Op::Lt : tag[0] == '>' ? Op::Gt : Op::Eq;
        const std::string number(tag.substr(at));
        char* end = nullptr;
        s.bound = std::strtod(number.c_str(), &end);
        return end && end != number.c_str();
    }
    if (tag[0] == '$') {
        // [$symbol-locale]: the symbol is shown; the locale chooses names.
        const std::size_t dash = tag.find('-');
        addLiteral(
            s, tag.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1));
        if (dash != std::string_view::npos) {
            const std::string locale = lower.substr(dash + 1);
            if (locale == "411" || locale.starts_with("ja")) s.japanese = true;
            if (locale.find("gannen") != std::string::npos) s.gannen = s.japanese = true;
            if (locale == "f800" || locale == "f400") s.japanese = true;
        }
        return true;
    }
    if (lower.starts_with("dbnum")) {
        s.dbnum = std::clamp(std::atoi(lower.c_str() + 5), 1, 3);
        return true;
    }
    if (lower == "h" || lower == "hh" || lower == "m" || lower == "mm" || lower == "s" ||
        lower == "ss") {
        s.tokens.push_back({Kind::Elapsed, {}, lower[0], static_cast<int>(lower.size())});
        s.date = true;
        return true;
    }
    return lower.starts_with("natnum") || lower.starts_with("~");  // shown as is
}

// Expands [$-F800] and [$-F400] to the Japanese system's long date and time.
std::string_view longForm(std::string_view lowerTag) {
    if (lowerTag.ends_with("-f800")) return "yyyy\"年\"m\"月\"d\"日\"";
    if (lowerTag.ends_with("-f400")) return "h:mm:ss";
    return {};
}

std::size_t run(std::string_view code, std::size_t i, char c) {
    std::size_t n = 0;
    while (i + n < code.size() && asciiLower(code[i + n]) == c) ++n;
    return n;
}

bool parseSection(std::string_view code, Section& s);

bool parseSection(std::string_view code, Section& s) {
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        const char lc = asciiLower(c);
        if (c == '"') {
            const std::size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            addLiteral(s, code.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            if (i + 1 >= code.size()) return false;
            const std::size_t n = utf8Length(static_cast<unsigned char>(code[i + 1]));
            const std::string_view next = code.substr(i + 1, n);
            if (c == '\\') addLiteral(s, next);
            if (c == '_') addLiteral(s, " ");
            if (c == '*') s.tokens.emplace_back(Kind::Fill, std::string(next));
            i += 1 + n;
        } else if (c == '[') {
            const std::size_t close = code.find(']', i);
            if (close == std::string_view::npos) return false;
            const std::string_view tag = code.substr(i + 1, close - i - 1);
            std::string lower;
            for (char t : tag) lower += asciiLower(t);
            if (tag.empty() || !readTag(tag, s)) return false;
            if (const std::string_view form = longForm(lower); !form.empty()) {
                s.tokens.erase(
                    std::remove_if(s.tokens.begin(), s.tokens.end(),
                                   [](const Token& t) { return t.kind == Kind::Literal; }),
                    s.tokens.end());
                if (!parseSection(form, s)) return false;
                return true;  // the rest of such a section is the system's form
            }
            i = close + 1;
        } else if (code.substr(i).size() >= 7 &&
                   core::equalsIgnoringAsciiCase(code.substr(i, 7), "General")) {
            s.tokens.emplace_back(Kind::General);
            i += 7;
        } else if (code.substr(i).starts_with("G/標準")) {
            s.tokens.emplace_back(Kind::General);
            i += std::string_view("G/標準").size();
        } else if (isDigitChar(c)) {
            s.tokens.push_back({Kind::Digit, {}, c});
            s.number = true;
            ++i;
        } else if (c == '.') {
            // .0 .00 .000 after seconds are fractions of a second.
            std::size_t zeros = 0;
            while (i + 1 + zeros < code.size() && code[i + 1 + zeros] == '0') ++zeros;
            bool afterSeconds = false;
            for (auto it = s.tokens.rbegin(); it != s.tokens.rend(); ++it) {
                if (it->kind == Kind::Literal) continue;
                afterSeconds =
                    it->kind == Kind::Second || (it->kind == Kind::Elapsed && it->ch == 's');
                break;
            }
            if (afterSeconds && zeros > 0) {
                s.tokens.push_back(
                    {Kind::SubSecond, {}, 0, static_cast<int>(std::min<std::size_t>(zeros, 3))});
                i += 1 + zeros;
            } else {
                s.tokens.emplace_back(Kind::Point);
                ++i;
            }
        } else if (c == ',') {
            // Between digit placeholders: thousands; after the last of them: scaling.
            const bool digitBefore =
                !s.tokens.empty() &&
                (s.tokens.back().kind == Kind::Digit ||
                 (s.tokens.back().kind == Kind::Literal && s.tokens.back().text.empty()));
            std::size_t j = i + 1;
            while (j < code.size() && code[j] == ',') ++j;
            const bool digitAfter = j < code.size() && isDigitChar(code[j]);
            if (digitBefore && digitAfter)
                s.thousands = true;
            else if (digitBefore || (s.number && !digitAfter))
                s.scale += static_cast<int>(j - i);
            else
                addLiteral(s, code.substr(i, j - i));
            i = j;
        } else if (c == '%') {
            ++s.percent;
            addLiteral(s, "%");
            ++i;
        } else if ((c == 'E' || c == 'e') && i + 1 < code.size() &&
                   (code[i + 1] == '+' || code[i + 1] == '-') && s.number) {
            s.tokens.push_back({Kind::Exponent, {}, code[i + 1]});
            i += 2;
        } else if (c == '/' && s.number) {
            s.tokens.emplace_back(Kind::Slash);
            ++i;
            if (i < code.size() && code[i] >= '1' && code[i] <= '9') {
                int d = 0;
                while (i < code.size() && code[i] >= '0' && code[i] <= '9' && d < 100000)
                    d = d * 10 + (code[i++] - '0');
                s.tokens.push_back({Kind::Denominator, {}, 0, d});
            }
        } else if (c == '@') {
            s.tokens.emplace_back(Kind::Text);
            s.text = true;
            ++i;
        } else if (lc == 'a' && (code.substr(i, 5) == "AM/PM" || code.substr(i, 5) == "am/pm")) {
            s.tokens.push_back({Kind::AmPm, {}, 0, 0});
            s.date = true;
            i += 5;
        } else if (lc == 'a' && (code.substr(i, 3) == "A/P" || code.substr(i, 3) == "a/p")) {
            s.tokens.emplace_back(Kind::AmPm, code.substr(i, 1) == "a" ? "ap" : "AP", 0, 1);
            s.date = true;
            i += 3;
        } else if (code.substr(i).starts_with("午前/午後")) {
            s.tokens.push_back({Kind::AmPm, {}, 0, 2});
            s.date = true;
            i += std::string_view("午前/午後").size();
        } else if (lc == 'a' && run(code, i, 'a') >= 3) {
            const std::size_t n = run(code, i, 'a');
            s.tokens.push_back({Kind::Weekday, {}, 0, static_cast<int>(n)});
            s.date = true;
            i += n;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's' || lc == 'g' ||
                   lc == 'e') {
            const std::size_t n = run(code, i, lc);
            const Kind k = lc == 'y'   ? Kind::Year
                           : lc == 'm' ? Kind::Month
                           : lc == 'd' ? Kind::Day
                           : lc == 'h' ? Kind::Hour
                           : lc == 's' ? Kind::Second
                           : lc == 'g' ? Kind::Era
                                       : Kind::EraYear;
            s.tokens.push_back({k, {}, 0, static_cast<int>(n)});
            s.date = true;
            i += n;
        } else {
            const std::size_t n = utf8Length(static_cast<unsigned char>(c));
            addLiteral(s, code.substr(i, n));
            i += n;
        }
    }
    // m after h, or before s, is minutes.
    for (std::size_t k = 0; k < s.tokens.size(); ++k) {
        if (s.tokens[k].kind != Kind::Month || s.tokens[k].count > 2) continue;
        bool minute = false;
        for (std::size_t j = k; j-- > 0;) {
            const Kind before = s.tokens[j].kind;
            if (before == Kind::Literal) continue;
            minute = before == Kind::Hour || (before == Kind::Elapsed && s.tokens[j].ch == 'h');
            break;
        }
        for (std::size_t j = k + 1; !minute && j < s.tokens.size(); ++j) {
            const Kind after = s.tokens[j].kind;
            if (after == Kind::Literal) continue;
            minute = after == Kind::Second || (after == Kind::Elapsed && s.tokens[j].ch == 's');
            break;
        }
        if (minute) s.tokens[k].kind = Kind::Minute;
    }
    if (s.date) s.number = false;  // 0 in a date section is a literal digit
    return true;
}

Parsed parse(std::string_view code) {
    Parsed p;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= code.size(); ++i) {
        if (i < code.size()) {
            const char c = code[i];
            if (c == '"') quoted = !quoted;
            if (quoted) continue;
            if (c == '\\' || c == '_' || c == '*') {
                ++i;
                continue;
            }
            if (c == '[') {
                const std::size_t close = code.find(']', i);
                if (close != std::string_view::npos) i = close;
                continue;
            }
            if (c != ';') continue;
        }
        Section& s = p.sections.emplace_back();
        if (!parseSection(code.substr(start, i - start), s)) p.valid = false;
        start = i + 1;
        if (p.sections.size() > 4) p.valid = false;
    }
    if (p.sections.empty()) p.valid = false;
    return p;
}

// Codes repeat across a workbook's cells: each is parsed once.
const Parsed& parsed(std::string_view code) {
    thread_local std::unordered_map<std::string, std::unique_ptr<Parsed>> cache;
    // Cells in a row mostly share their code: the last one is asked first.
    thread_local std::string lastCode;
    thread_local const Parsed* last = nullptr;
    if (last && code == lastCode) return *last;
    if (cache.size() > 4096) cache.clear();
    lastCode.assign(code);
    auto it = cache.find(lastCode);
    if (it == cache.end())
        it = cache.emplace(lastCode, std::make_unique<Parsed>(parse(code))).first;
    last = it->second.get();
    return *last;
}

// --- decimal digits --------------------------------------------------------------------------

// |v| as at most 15 significant decimal digits: digits and the power of ten of the first.
struct Decimal {
    std::string digits;  // no leading zeros; "" for zero
    int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
};

Decimal decimalOf(double v) {
    Decimal d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) return d;
    char buffer[40];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, 14);
    const std::string_view s(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = s.find('e');
    d.digits.assign(s.substr(0, 1));
    d.digits.append(s.substr(2, e - 2));
    int exponent = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    d.exponent = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// The integer and fraction digits of `d` rounded half away from zero to `decimals` places;
// the integer without leading zeros ("" for none).
void fixedDigits(const Decimal& d, int decimals, std::string& integer, std::string& fraction) {
    const std::size_t intDigits = static_cast<std::size_t>(std::max(d.exponent, 0));
    // aligned[i] is the digit of 10^(intDigits - 1 - i).
    std::string aligned =
        std::string(static_cast<std::size_t>(std::max(-d.exponent, 0)), '0') + d.digits;
    if (aligned.size() < intDigits) aligned.append(intDigits - aligned.size(), '0');
    const std::size_t total = intDigits + static_cast<std::size_t>(decimals);
    bool up = false;
    if (aligned.size() > total) {
        up = aligned[total] >= '5';
        aligned.resize(total);
    }
    aligned.append(total - aligned.size(), '0');
    if (up) {
        std::size_t k = aligned.size();
        while (k > 0 && aligned[k - 1] == '9') aligned[--k] = '0';
        if (k > 0)
            ++aligned[k - 1];
        else
            aligned.insert(aligned.begin(), '1');
    }
    const std::size_t cut = aligned.size() - static_cast<std::size_t>(decimals);
    integer = aligned.substr(0, cut);
    fraction = aligned.substr(cut);
    const std::size_t nonzero = integer.find_first_not_of('0');
    integer = nonzero == std::string::npos ? std::string() : integer.substr(nonzero);
}

std::string withThousands(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// --- kanji numerals ----------------------------------------------------------------------------

std::string kanjiNumber(const std::string& digits, int style) {
    static constexpr std::array<std::string_view, 10> kDigits1 = {"〇", "一", "二", "三", "四",
                                                                  "五", "六", "七", "八", "九"};
    static constexpr std::array<std::string_view, 10> kDigits2 = {"〇", "壱", "弐", "参", "四",
                                                                  "伍", "六", "七", "八", "九"};
    static constexpr std::array<std::string_view, 10> kFullWidth = {"０", "１", "２", "３", "４",
                                                                    "５", "６", "７", "８", "９"};
    if (style == 3) {
        std::string out;
        for (char c : digits) out += kFullWidth[static_cast<std::size_t>(c - '0')];
        return out;
    }
    const auto& names = style == 2 ? kDigits2 : kDigits1;
    const std::array<std::string_view, 4> small =
        style == 2 ? std::array<std::string_view, 4>{"", "拾", "百", "阡"}
                   : std::array<std::string_view, 4>{"", "十", "百", "千"};
    static constexpr std::array<std::string_view, 5> kLarge = {"", "万", "億", "兆", "京"};
    std::string d = digits;
    const std::size_t nonzero = d.find_first_not_of('0');
    if (nonzero == std::string::npos) return std::string(names[0]);
    d = d.substr(nonzero);
    std::string out;
    const std::size_t n = d.size();
    for (std::size_t group = (n + 3) / 4; group-- > 0;) {
        std::string part;
        for (int k = 3; k >= 0; --k) {
            const std::size_t pos = group * 4 + static_cast<std::size_t>(k);
            if (pos >= n) continue;
            const int digit = d[n - 1 - pos] - '0';
            if (digit == 0) continue;
            // 一 is left out before 十, 百 and 千 (one thousand is 千), as the spreadsheet writes.
            if (!(style == 1 && digit == 1 && k > 0))
                part += names[static_cast<std::size_t>(digit)];
            part += small[static_cast<std::size_t>(k)];
        }
        if (!part.empty()) out += part + std::string(kLarge[std::min<std::size_t>(group, 4)]);
    }
    return out;
}

// Each run of ASCII digits in `text` as kanji or full-width numerals.
std::string withKanjiDigits(const std::string& text, int style) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            out += text[i++];
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // After a point: digit by digit.
        const bool fraction = i > 0 && text[i - 1] == '.';
        if (fraction && style != 3) {
            for (std::size_t k = i; k < j; ++k) out += kanjiNumber(std::string(1, text[k]), style);
        } else {
            out += kanjiNumber(text.substr(i, j - i), style);
        }
        i = j;
    }
    return out;
}

// --- sections -----------------------------------------------------------------------------------

bool matches(const Section& s, double v) {
    switch (s.op) {
        case Op::None: return true;
        case Op::Lt: return v < s.bound;
        case Op::Le: return v <= s.bound;
        case Op::Gt: return v > s.bound;
        case Op::Ge: return v >= s.bound;
        case Op::Eq: return v == s.bound;
        case Op::Ne: return v != s.bound;
    }
    return true;
}

// The section a number uses, and whether its minus sign is shown (a section for negative
// numbers shows their magnitude).
const Section* sectionFor(const Parsed& p, double v, bool& sign) {
    // The first three sections are for numbers; a fourth is for text.
    std::vector<const Section*> numeric;
    for (std::size_t k = 0; k < p.sections.size() && k < 3; ++k) numeric.push_back(&p.sections[k]);
    sign = true;
    const bool conditions = std::any_of(numeric.begin(), numeric.end(),
                                        [](const Section* s) { return s->op != Op::None; });
    if (!conditions) {
        if (numeric.size() == 1) return numeric[0];
        if (v > 0 || (v == 0 && numeric.size() == 2)) return numeric[0];
        if (v < 0) {
            sign = false;
            return numeric[1];
        }
        return numeric[2];
    }
    for (std::size_t k = 0; k < numeric.size(); ++k) {
        const Section* s = numeric[k];
        const bool last = k + 1 == numeric.size();
        if (s->op == Op::None && !last) continue;
        if (matches(*s, v) || (last && s->op == Op::None)) {
            // A section for numbers below zero shows their magnitude.
            sign = !((s->op == Op::Lt || s->op == Op::Le) && s->bound <= 0) &&
                   !(s->op == Op::None && k > 0 && v < 0);
            return s;
        }
    }
    // None matched: the spreadsheet shows the value in the last section's form.
    return numeric.back();
}

// --- dates and times
// ------------------------------------------------------------------------------

constexpr std::string_view kKanjiDays[] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr std::string_view kEnglishDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
constexpr std::string_view kEnglishMonths[] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};

std::string twoDigits(long long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool formatDate(const Section& s, double value, std::string& out, FormattedValue& r) {
    if (value < 0 || !std::isfinite(value) || value >= 2958466) return false;
    // The smallest unit shown decides the rounding.
    int subDigits = 0;
    for (const Token& t : s.tokens)
        if (t.kind == Kind::SubSecond) subDigits = std::max(subDigits, t.count);
    const double unitsPerSecond = std::pow(10.0, subDigits);
    const long long units = std::llround(value * 86400.0 * unitsPerSecond);
    const long long perDay = 86400LL * static_cast<long long>(unitsPerSecond);
    const long long dayNumber = units / perDay;
    long long rest = units % perDay;
    const long long sub = rest % static_cast<long long>(unitsPerSecond);
    rest /= static_cast<long long>(unitsPerSecond);
    const long long hour = rest / 3600, minute = rest / 60 % 60, second = rest % 60;
    const auto serial = static_cast<core::DaySerial>(dayNumber);
    const core::CivilDate d =
        dayNumber == 0 ? core::CivilDate{1900, 1, 0} : core::sheetDate(serial);
    const int wd = core::weekday(serial);
    bool twelve = false;
    for (const Token& t : s.tokens) twelve = twelve || t.kind == Kind::AmPm;
    const long long totalSeconds = units / static_cast<long long>(unitsPerSecond);
    const auto era = core::japaneseEraOf(d);
    for (const Token& t : s.tokens) {
        const int n = t.count;
        switch (t.kind) {
            case Kind::Literal: out += t.text; break;
            case Kind::Year: {
                const std::string y = std::to_string(d.year);
                out += n <= 2 ? twoDigits(d.year % 100) : y;
                break;
            }
            case Kind::Month:
                if (n == 1)
                    out += std::to_string(d.month);
                else if (n == 2)
                    out += twoDigits(d.month);
                else if (s.japanese && n <= 4)
                    out += std::to_string(d.month) + "月";
                else if (n == 3)
                    out += kEnglishMonths[d.month - 1].substr(0, 3);
                else if (n == 4)
                    out += kEnglishMonths[d.month - 1];
                else
                    out += kEnglishMonths[d.month - 1].substr(0, 1);
                break;
            case Kind::Day:
                if (n == 1)
                    out += std::to_string(d.day);
                else if (n == 2)
                    out += twoDigits(d.day);
                else if (s.japanese)
                    out += std::string(kKanjiDays[wd]) + (n >= 4 ? "曜日" : "");
                else if (n == 3)
                    out += kEnglishDays[wd].substr(0, 3);
                else
                    out += kEnglishDays[wd];
                break;
            case Kind::Weekday: out += std::string(kKanjiDays[wd]) + (n >= 4 ? "曜日" : ""); break;
            case Kind::Hour: {
                long long h = hour;
                if (twelve) h = h % 12 == 0 ? 12 : h % 12;
                out += n >= 2 ? twoDigits(h) : std::to_string(h);
                break;
            }
            case Kind::Minute: out += n >= 2 ? twoDigits(minute) : std::to_string(minute); break;
            case Kind::Second: out += n >= 2 ? twoDigits(second) : std::to_string(second); break;
            case Kind::SubSecond: {
                std::string digits = std::to_string(sub);
                digits.insert(0, static_cast<std::size_t>(subDigits) - digits.size(), '0');
                out += "." + digits.substr(0, static_cast<std::size_t>(n));
                break;
            }
            case Kind::AmPm:
                if (t.count == 0)
                    out += hour < 12 ? "AM" : "PM";
                else if (t.count == 2)
                    out += hour < 12 ? "午前" : "午後";
                else
                    out += t.text[hour < 12 ? 0 : 1] == 'a' || t.text[hour < 12 ? 0 : 1] == 'A'
                               ? (t.text == "ap" ? "a" : "A")
                               : (t.text == "ap" ? "p" : "P");
                break;
            case Kind::Era:
                if (!era) return false;
                out += n == 1 ? std::string(1, era->era->letter)
                              : std::string(n == 2 ? era->era->abbrev : era->era->name);
                break;
            case Kind::EraYear:
                if (!era) return false;
                if (s.gannen && era->year == 1)
                    out += "元";
                else
                    out += n >= 2 ? twoDigits(era->year) : std::to_string(era->year);
                break;
            case Kind::Elapsed: {
                const long long whole = t.ch == 'h'   ? totalSeconds / 3600
                                        : t.ch == 'm' ? totalSeconds / 60
                                                      : totalSeconds;
                const std::string digits = std::to_string(whole);
                out += digits.size() < static_cast<std::size_t>(n)
                           ? std::string(static_cast<std::size_t>(n) - digits.size(), '0') + digits
                           : digits;
                break;
            }
            case Kind::Digit: out += t.ch == '0' ? "0" : ""; break;
            case Kind::Point: out += '.'; break;
            case Kind::Fill: r.fillAt = out.size(), r.fill = t.text; break;
            default: break;
        }
    }
    return true;
}

// --- numbers -------------------------------------------------------------------------------------

struct Layout {
    std::vector<const Token*> integer, fraction, exponent, numerator, denominator;
    int fixedDenominator = 0;
    bool point = false, slash = false;
    char expSign = 0;
};

Layout layoutOf(const Section& s) {
    Layout l;
    int stage = 0;  // 0 integer, 1 fraction, 2 exponent, 3 denominator
    for (const Token& t : s.tokens) {
        if (t.kind == Kind::Point && stage == 0)
            l.point = true, stage = 1;
        else if (t.kind == Kind::Exponent)
            l.expSign = t.ch, stage = 2;
        else if (t.kind == Kind::Slash)
            l.slash = true, stage = 3;
        else if (t.kind == Kind::Denominator)
            l.fixedDenominator = t.count;
        else if (t.kind == Kind::Digit) {
            if (stage == 0)
                l.integer.push_back(&t);
            else if (stage == 1)
                l.fraction.push_back(&t);
            else if (stage == 2)
                l.exponent.push_back(&t);
            else
                l.denominator.push_back(&t);
        }
    }
    if (l.slash) {
        // The digits just before the bar are the numerator; those before a literal in
        // between, the whole part.
        std::vector<const Token*> run, before;
        bool broken = false;
        for (const Token& t : s.tokens) {
            if (t.kind == Kind::Slash) break;
            if (t.kind == Kind::Digit) {
                if (broken) {
                    before.insert(before.end(), run.begin(), run.end());
                    run.clear();
                    broken = false;
                }
                run.push_back(&t);
            } else if (t.kind == Kind::Literal && !run.empty()) {
                broken = true;
            }
        }
        l.integer = before;
        l.numerator = run;
    }
    return l;
}

char placeholderFill(char ch) { return ch == '0' ? '0' : ch == '?' ? ' ' : '\0'; }

// Lays `digits` (most significant first) into the integer placeholders, right to left.
std::vector<std::string> integerPieces(const std::vector<const Token*>& holders,
                                       const std::string& digits, bool thousands) {
    std::vector<std::string> pieces(holders.size());
    std::string d = digits;
    for (std::size_t k = holders.size(); k-- > 0;) {
        if (!d.empty()) {
            pieces[k] = std::string(1, d.back());
            d.pop_back();
        } else if (const char f = placeholderFill(holders[k]->ch)) {
            pieces[k] = std::string(1, f);
        }
    }
    if (!holders.empty()) pieces[0] = d + pieces[0];  // the digits beyond the placeholders
    if (thousands) {
        std::string joined;
        for (const auto& p : pieces) joined += p;
        // Group the digits only: spaces of ? stay where they are.
        std::size_t firstDigit = joined.find_first_of("0123456789");
        std::string lead = firstDigit == std::string::npos ? joined : joined.substr(0, firstDigit);
        std::string body = firstDigit == std::string::npos ? "" : joined.substr(firstDigit);
        pieces.assign(holders.size(), "");
        if (!holders.empty()) pieces[0] = lead + withThousands(body);
    }
    return pieces;
}

// The fraction nearest `x` (>= 0) with a denominator of at most `maxDenominator`: the last
// convergent of its continued fraction within the bound, or the semiconvergent after it
// when that lies nearer.
std::pair<long long, long long> bestFraction(double x, long long maxDenominator) {
    long long p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = x;
    for (int step = 0; step < 64; ++step) {
        const double whole = std::floor(rest);
        if (whole > 1e15) break;
        const auto a = static_cast<long long>(whole);
        const long long p2 = a * p1 + p0, q2 = a * q1 + q0;
        if (q2 > maxDenominator) break;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        const double frac = rest - whole;
        if (frac < 1e-12) break;
        rest = 1 / frac;
    }
    if (q1 == 0) return {std::llround(x), 1};
    const long long k = (maxDenominator - q0) / q1;
    const long long p = p0 + k * p1, q = q0 + k * q1;
    const auto error = [x](long long n, long long d) {
        return std::fabs(x - static_cast<double>(n) / static_cast<double>(d));
    };
    if (q > 0 && error(p, q) < error(p1, q1)) return {p, q};
    return {p1, q1};
}

std::string padded(long long n, const std::vector<const Token*>& holders, bool left) {
    std::string digits = n == 0 ? std::string() : std::to_string(n);
    std::string out = digits;
    const std::size_t width = holders.size();
    if (out.size() < width) {
        std::string pad;
        for (std::size_t k = 0; k < width - out.size(); ++k) {
            const char f = placeholderFill(holders[left ? k : width - 1 - k]->ch);
            if (f) pad += f;
        }
        out = left ? pad + out : out + pad;
    }
    return out;
}

void formatNumberSection(const Section& s, double value, bool sign, std::string& out,
                         FormattedValue& r) {
    double v = value;
    for (int k = 0; k < s.percent; ++k) v *= 100;
    for (int k = 0; k < s.scale; ++k) v /= 1000;
    const Layout l = layoutOf(s);
    std::vector<std::string> intPieces, fracPieces;
    std::string leadingInteger;  // the whole part of a code with no integer places (".00")
    std::string exponentText, numeratorText, denominatorText;
    bool zeroFraction = false;
    if (l.expSign) {
        const Decimal d = decimalOf(v);
        const int places = std::max<int>(1, static_cast<int>(l.integer.size()));
        // With # among several integer places the exponent is a multiple of their count.
        const bool engineering =
            l.integer.size() > 1 && std::any_of(l.integer.begin(), l.integer.end(),
                                                [](const Token* t) { return t->ch == '#'; });
        const auto exponentFor = [&](int firstPower) {
            if (engineering)
                return static_cast<int>(std::floor(static_cast<double>(firstPower) / places)) *
                       places;
            return firstPower - (places - 1);
        };
        int exponent = d.digits.empty() ? 0 : exponentFor(d.exponent - 1);
        std::string integer, fraction;
        Decimal m = d;
        m.exponent = d.digits.empty() ? 0 : d.exponent - exponent;
        fixedDigits(m, static_cast<int>(l.fraction.size()), integer, fraction);
        // Rounded up past the places (9.99 to 10.0): one power more.
        if (!d.digits.empty() && !engineering && static_cast<int>(integer.size()) > places) {
            exponent = exponentFor(d.exponent);
            m.exponent = d.exponent - exponent;
            fixedDigits(m, static_cast<int>(l.fraction.size()), integer, fraction);
        }
        intPieces = integerPieces(l.integer, integer, s.thousands);
        for (char c : fraction) fracPieces.emplace_back(1, c);
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < l.exponent.size()) e.insert(0, l.exponent.size() - e.size(), '0');
        exponentText = std::string(exponent < 0 ? "E-" : l.expSign == '+' ? "E+" : "E") + e;
    } else if (l.slash) {
        const double x = std::fabs(v);
        long long whole = 0;
        double part = x;
        if (!l.integer.empty()) {
            whole = static_cast<long long>(std::floor(x));
            part = x - static_cast<double>(whole);
        }
        long long n = 0, dn = 1;
        if (l.fixedDenominator > 0) {
            dn = l.fixedDenominator;
            n = std::llround(part * static_cast<double>(dn));
        } else {
            // ?? is at most 99; more than nine places are the same as nine.
            const auto places = std::clamp<std::size_t>(l.denominator.size(), 1, 9);
            const auto maxD =
                static_cast<long long>(std::pow(10.0, static_cast<double>(places))) - 1;
            std::tie(n, dn) = bestFraction(part, maxD);
        }
        if (!l.integer.empty() && n == dn) ++whole, n = 0;
        zeroFraction = n == 0 && !l.integer.empty();
        intPieces = integerPieces(l.integer,
                                  whole == 0 && zeroFraction ? "0"
                                  : whole == 0               ? std::string()
                                                             : std::to_string(whole),
                                  s.thousands);
        numeratorText = padded(n, l.numerator, true);
        denominatorText =
            l.fixedDenominator ? std::to_string(dn) : padded(dn, l.denominator, false);
    } else {
        std::string integer, fraction;
        fixedDigits(decimalOf(v), static_cast<int>(l.fraction.size()), integer, fraction);
        if (l.integer.empty()) leadingInteger = integer;
        intPieces = integerPieces(l.integer, integer, s.thousands);
        // # at the end of the fraction drops its zeros; ? turns them into spaces.
        std::size_t keep = fraction.size();
        while (keep > 0 && fraction[keep - 1] == '0' && l.fraction[keep - 1]->ch != '0') --keep;
        for (std::size_t k = 0; k < l.fraction.size(); ++k) {
            if (k < keep)
                fracPieces.emplace_back(1, fraction[k]);
            else
                fracPieces.emplace_back(l.fraction[k]->ch == '?' ? " " : "");
        }
    }
    if (v < 0 && sign) out += '-';
    // The pieces along the tokens.
    std::size_t ii = 0, fi = 0;
    bool numeratorDone = false, denominatorDone = false, exponentDone = false;
    int stage = 0;  // 0 integer, 1 fraction, 2 after the numerator, 3 denominator, 4 exponent
    const auto blank = [&](const std::string& t) {
        return zeroFraction ? std::string(t.size(), ' ') : t;
    };
    for (const Token& t : s.tokens) {
        switch (t.kind) {
            case Kind::Literal: out += stage >= 2 && stage <= 3 ? blank(t.text) : t.text; break;
            case Kind::Digit:
                if (stage == 0 && l.slash &&
                    std::find(l.numerator.begin(), l.numerator.end(), &t) != l.numerator.end()) {
                    if (!numeratorDone) out += blank(numeratorText), numeratorDone = true;
                } else if (stage == 0 && ii < intPieces.size()) {
                    out += intPieces[ii++];
                } else if (stage == 1 && fi < fracPieces.size()) {
                    out += fracPieces[fi++];
                } else if (stage == 3 && !denominatorDone) {
                    out += blank(denominatorText), denominatorDone = true;
                } else if (stage == 4 && !exponentDone) {
                    out += exponentText, exponentDone = true;
                }
                break;
            case Kind::Point:
                out += leadingInteger + ".";
                stage = 1;
                break;
            case Kind::Exponent: stage = 4; break;
            case Kind::Slash:
                out += zeroFraction ? " " : "/";
                stage = 3;
                break;
            case Kind::Denominator:
                if (!denominatorDone) out += blank(denominatorText), denominatorDone = true;
                break;
            case Kind::Fill: r.fillAt = out.size(), r.fill = t.text; break;
            default: break;
        }
        if (stage == 0 && numeratorDone) stage = 2;
    }
}

std::string applyDbnum(const Section& s, std::string text) {
    return s.dbnum ? withKanjiDigits(text, s.dbnum) : text;
}

FormattedValue render(const Section& s, double value, bool sign, std::string_view textValue,
                      bool isText) {
    FormattedValue r;
    r.colour = s.colour;
    std::string out;
    bool ok = true;
    const bool general = std::any_of(s.tokens.begin(), s.tokens.end(),
                                     [](const Token& t) { return t.kind == Kind::General; });
    if (isText) {
        for (const Token& t : s.tokens) {
            if (t.kind == Kind::Literal)
                out += t.text;
            else if (t.kind == Kind::Text || t.kind == Kind::General)
                out += textValue;
            else if (t.kind == Kind::Fill)
                r.fillAt = out.size(), r.fill = t.text;
        }
    } else if (s.date) {
        ok = formatDate(s, value, out, r);
        if (!ok) out = "########", r.fillAt = std::string::npos;
    } else if (s.number) {
        formatNumberSection(s, value, sign, out, r);
    } else {
        // General among literals, or literals alone (a section such as "-" for zero).
        if (value < 0 && sign && !general) out += "-";
        for (const Token& t : s.tokens) {
            if (t.kind == Kind::Literal)
                out += t.text;
            else if (t.kind == Kind::General)
                out += generalText(sign ? value : std::fabs(value));
            else if (t.kind == Kind::Fill)
                r.fillAt = out.size(), r.fill = t.text;
        }
    }
    r.text = applyDbnum(s, std::move(out));
    return r;
}

// 15 significant digits, as the spreadsheet keeps a typed number (0.1 + 0.2 edits as 0.3).
double decimalToDouble(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return std::strtod(buffer, nullptr);
}

std::string fullText(double v) { return core::shortestNumberText(decimalToDouble(v)); }

FormattedValue textOnly(std::string text) {
    FormattedValue r;
    r.text = std::move(text);
    return r;
}

bool isGeneralCode(std::string_view code) {
    return code.empty() || code == "G/標準" || core::equalsIgnoringAsciiCase(code, "General");
}

}  // namespace

std::string generalText(double value, int maxChars) {
    if (!std::isfinite(value)) return "#NUM!";
    if (value == 0) return "0";
    maxChars = std::max(maxChars, 1);
    const Decimal d = decimalOf(value);
    const int signChars = value < 0 ? 1 : 0;
    const int room = maxChars - signChars;
    // Fixed: every digit before the point, as many after it as fit.
    std::string fixed;
    bool fixedFits = false;
    int fixedSignificant = 0;
    if (d.exponent <= room) {
        const int intLength = std::max(d.exponent, 1);
        const int decimals = std::max(0, room - intLength - 1);
        std::string integer, fraction;
        fixedDigits(d, decimals, integer, fraction);
        if (integer.empty()) integer = "0";
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        fixed = integer + (fraction.empty() ? "" : "." + fraction);
        fixedFits = static_cast<int>(fixed.size()) <= room;
        const std::string all = integer + fraction;
        const std::size_t first = all.find_first_not_of('0');
        fixedSignificant = first == std::string::npos ? 0 : static_cast<int>(all.size() - first);
    }
    // Scientific: d.dddE+xx with as many digits as fit.
    const int exponent = d.exponent - 1;
    const std::string e = (exponent < 0 ? "E-" : "E+") + twoDigits(std::abs(exponent));
    std::string scientific;
    int sciSignificant = 0;
    for (int decimals = std::max(0, room - 2 - static_cast<int>(e.size())); decimals >= 0;
         --decimals) {
        Decimal m = d;
        m.exponent = 1;
        std::string integer, fraction;
        fixedDigits(m, decimals, integer, fraction);
        std::string ex = e;
        if (integer.size() > 1) {  // rounded up to 10
            const int up = exponent + 1;
            ex = (up < 0 ? "E-" : "E+") + twoDigits(std::abs(up));
            integer = "1";
            fraction = std::string(fraction.size(), '0');
        }
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        scientific = integer + (fraction.empty() ? "" : "." + fraction) + ex;
        sciSignificant = static_cast<int>(integer.size() + fraction.size());
        if (static_cast<int>(scientific.size()) <= room) break;
    }
    const bool sciFits = static_cast<int>(scientific.size()) <= room;
    const std::string sign = value < 0 ? "-" : "";
    const int whole = static_cast<int>(d.digits.size());
    if (fixedFits && (fixedSignificant >= std::min(sciSignificant, whole) || !sciFits))
        return sign + fixed;
    if (sciFits) return sign + scientific;
    return std::string(static_cast<std::size_t>(maxChars), '#');
}

std::string_view builtinNumberFormat(int id) {
    // Ids 27..36 and 50..58 are the Japanese era and kanji dates of that locale.
    static constexpr std::pair<int, std::string_view> kBuiltins[] = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "\"¥\"#,##0;\"¥\"\\-#,##0"},
        {6, "\"¥\"#,##0;[Red]\"¥\"\\-#,##0"},
        {7, "\"¥\"#,##0.00;\"¥\"\\-#,##0.00"},
        {8, "\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/??"},  // written so that "??/" is no trigraph
        {14, "yyyy/m/d"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "yyyy/m/d h:mm"},
        {27, "[$-411]ge.m.d"},
        {28, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {29, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {30, "m/d/yy"},
        {31, "yyyy\"年\"m\"月\"d\"日\""},
        {32, "h\"時\"mm\"分\""},
        {33, "h\"時\"mm\"分\"ss\"秒\""},
        {34, "yyyy\"年\"m\"月\""},
        {35, "m\"月\"d\"日\""},
        {36, "[$-411]ge.m.d"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
        {50, "[$-411]ge.m.d"},
        {51, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {52, "yyyy\"年\"m\"月\""},
        {53, "m\"月\"d\"日\""},
        {54, "[$-411]ggge\"年\"m\"月\"d\"日\""},
        {55, "yyyy\"年\"m\"月\""},
        {56, "m\"月\"d\"日\""},
        {57, "[$-411]ge.m.d"},
        {58, "[$-411]ggge\"年\"m\"月\"d\"日\""},
    };
    for (const auto& [n, code] : kBuiltins)
        if (n == id) return code;
    return {};
}

bool isDateFormatCode(std::string_view code) {
    if (isGeneralCode(code)) return false;
    const Parsed& p = parsed(code);
    return p.valid && p.sections.front().date;
}

FormattedValue formatValue(double value, std::string_view code) {
    if (isGeneralCode(code)) return textOnly(generalText(value));
    if (!std::isfinite(value)) return textOnly("#NUM!");
    const Parsed& p = parsed(code);
    if (!p.valid) return textOnly(generalText(value));
    bool sign = true;
    const Section* s = sectionFor(p, value, sign);
    if (!s) return textOnly(generalText(value));
    return render(*s, value, sign, {}, false);
}

FormattedValue formatTextValue(std::string_view text, std::string_view code) {
    if (isGeneralCode(code)) return textOnly(std::string(text));
    const Parsed& p = parsed(code);
    if (!p.valid) return textOnly(std::string(text));
    const Section* textSection = nullptr;
    if (p.sections.size() == 4)
        textSection = &p.sections[3];
    else
        for (const Section& s : p.sections)
            if (s.text) textSection = &s;
    if (!textSection) return textOnly(std::string(text));
    return render(*textSection, 0, true, text, true);
}

std::string formatNumber(double value, std::string_view code) {
    return formatValue(value, code).text;
}

std::string editText(double value, std::string_view code) {
    if (!std::isfinite(value)) return "#NUM!";
    const Parsed* p = isGeneralCode(code) ? nullptr : &parsed(code);
    if (p && p->valid && p->sections.front().date && value >= 0 && value < 2958466) {
        const bool hasTime = std::llround(value * 86400) % 86400 != 0;
        const bool hasDate = value >= 1;
        std::string code2 = hasDate ? "yyyy/m/d" : "";
        if (hasTime) code2 += hasDate ? " h:mm:ss" : "h:mm:ss";
        return formatNumber(value, code2);
    }
    if (p && p->valid && p->sections.front().percent > 0)
        return core::shortestNumberText(decimalToDouble(value * 100)) + "%";
    return fullText(value);
}

}  // namespace engine
