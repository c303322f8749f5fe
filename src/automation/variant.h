// The values that cross the automation interface: empty, boolean, number, text, date,
// or an object reference, converted as the Japanese-locale spreadsheet converts them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

namespace automation {

// A refused call, with a message a person can read.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object;
using ObjectPtr = std::shared_ptr<Object>;

// A date value: the day serial (day 0 = 1899/12/30), as the spreadsheet holds dates.
struct Date {
    double serial = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

class Variant {
public:
    Variant() = default;
    Variant(bool v) : v_(v) {}
    Variant(int v) : v_(static_cast<double>(v)) {}
    Variant(long v) : v_(static_cast<double>(v)) {}
    Variant(long long v) : v_(static_cast<double>(v)) {}
    Variant(double v) : v_(v) {}
    Variant(const char* v) : v_(std::string(v)) {}
    Variant(std::string v) : v_(std::move(v)) {}
    Variant(Date v) : v_(v) {}
    Variant(ObjectPtr v) : v_(std::move(v)) {}

    // A text to be stored as it stands (a bar's label, a work item): never read as a
    // formula, a number or a date, as typed text is.
    static Variant literalText(std::string v) {
        Variant out(std::move(v));
        out.literal_ = true;
        return out;
    }
    bool isLiteralText() const { return literal_ && isText(); }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }
    bool isDate() const { return std::holds_alternative<Date>(v_); }
    bool isObject() const { return std::holds_alternative<ObjectPtr>(v_); }

    // Text as the Japanese locale shows it: dates yyyy/MM/dd, numbers without a
    // needless point, booleans True/False, empty "".
    std::string toText() const;
    // The text itself, unconverted, for a value that isText(): read where it stands.
    const std::string& text() const { return std::get<std::string>(v_); }
    // Numbers, dates (their serial), booleans (True -1) and numeric text; throws Error.
    double toNumber() const;
    bool toBool() const;
    const ObjectPtr& toObject() const;
    // The object, moved out (no count taken and given back); throws Error as toObject.
    ObjectPtr takeObject() &&;

    // How a log line shows the value: "text", 3, True, #2021/04/01#.
    std::string literal() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, bool, double, std::string, Date, ObjectPtr> v_;
    bool literal_ = false;
};

}  // namespace automation
