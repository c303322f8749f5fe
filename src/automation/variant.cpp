// Variant conversions.
#include "automation/variant.h"

#include <cmath>
#include <cstdlib>

#include "core/date_text.h"
#include "core/excerpt.h"
#include "core/number_text.h"

namespace automation {

namespace {
// Converts the held value by testing which alternative the variant holds. toBool hands what it
// does not settle itself to toNumber, and literal hands booleans and numbers to toText, so a
// change in either shows up there too. A conversion with no answer throws Error.
std::string dateText(const Date& d) {
    const auto day = core::sheetDay(d.serial);
    // A serial that sheetDay gives no day for is shown as a plain number, not refused.
    if (!day) return core::generalNumberText(d.serial);
    return core::formatDateLong(core::sheetDate(*day));
}
}  // namespace

std::string Variant::toText() const {
    if (isEmpty()) return {};
    if (isBool()) return std::get<bool>(v_) ? "True" : "False";
    if (isNumber()) return core::generalNumberText(std::get<double>(v_));
    if (isText()) return std::get<std::string>(v_);
    if (isDate()) return dateText(std::get<Date>(v_));
    throw Error("オブジェクトは文字列にできません (an object is not text)");
}

double Variant::toNumber() const {
    if (isEmpty()) return 0;
    if (isBool()) return std::get<bool>(v_) ? -1 : 0;
    if (isNumber()) return std::get<double>(v_);
    if (isDate()) return std::get<Date>(v_).serial;
    if (isText()) {
        const std::string& s = std::get<std::string>(v_);
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // The number must fill the whole text: "12" gives 12, while "12a", "" and "1e999", which
        // overflows to infinity, are refused.
        if (!s.empty() && end == s.c_str() + s.size() && std::isfinite(v)) return v;
        throw Error("「" + core::excerpt(s) +
                    "」は数値ではありません (type mismatch: not a number)");
    }
    throw Error("オブジェクトは数値にできません (type mismatch: an object is not a number)");
}

bool Variant::toBool() const {
    if (isBool()) return std::get<bool>(v_);
    if (isText()) {
        const std::string& s = std::get<std::string>(v_);
        if (s == "True" || s == "TRUE" || s == "true") return true;
        if (s == "False" || s == "FALSE" || s == "false") return false;
    }
    // Other text must be numeric: "2" is true, "0" is false and "yes" throws. Empty counts as 0,
    // so it is false.
    return toNumber() != 0;
}

const ObjectPtr& Variant::toObject() const {
    if (!isObject() || !std::get<ObjectPtr>(v_))
        throw Error("オブジェクトが必要です (an object is required)");
    return std::get<ObjectPtr>(v_);
}

ObjectPtr Variant::takeObject() && {
    // Checked first, because std::get on another alternative would throw std::bad_variant_access
    // instead of Error.
    toObject();  // the same refusal
    return std::move(std::get<ObjectPtr>(v_));
}

std::string Variant::literal() const {
    if (isText()) {
        std::string out = "\"";
        for (char c : std::get<std::string>(v_)) {
            // A quote inside the text is doubled: a"b is logged as "a""b".
            if (c == '"') out += '"';
            out += c;
        }
        return out + "\"";
    }
    if (isDate()) return "#" + dateText(std::get<Date>(v_)) + "#";
    if (isObject()) return "<object>";
    if (isEmpty()) return "Empty";
    return toText();
}

}  // namespace automation
