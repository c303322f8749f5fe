// The late-bound object of the automation interface: members are called by name, in
// any letter case, as property get, property put or method. Every engine implements this.
//
// How a call travels, for `WorkSheet.Range("C4").Value = x;` on the built-in engine:
//   1. excel.h: Worksheet::Range("C4") is Handle::call("Range", {"C4"}); the handle's
//      Object (builtin/worksheet.cpp) answers with a new Range object for C4.
//   2. Range::Value is a Property; assigning x is Handle::put("Value", x), which calls
//      Object::invoke(CallKind::Put, "Value", {}, x) on the Range object.
//   3. The handle passes member::Value, bound to its id at compile time (members.h), so
//      BuiltinObject::invoke (builtin/builtin_object.cpp) dispatches M::Value
//      (builtin/range.cpp) without a lookup; a call by a name alone is looked up once.
//   4. The Range object calls the engine model: engine::Worksheet::setText/setNumber...,
//      which stores the cell and reports the change to the workbook (modified mark,
//      windows). An engine::Error comes back as automation::Error.
// A recording or fault-injecting engine (tests) wraps these objects and sees step 2.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "automation/members.h"
#include "automation/variant.h"

namespace automation {

struct CellArea;
class EditTrace;

enum class CallKind { Get, Put, Method };

class Object {
public:
    virtual ~Object() = default;
    // "Application", "Workbook", "Worksheet", "Range", ...
    virtual std::string_view typeName() const = 0;
    // `value` is the assigned value for Put and empty otherwise. Throws Error when refused.
    virtual Variant invoke(CallKind kind, Member member, std::span<const Variant> args,
                           const Variant& value) = 0;
    // The object a wrapper (a call recorder, a fault injector) stands for; itself otherwise.
    virtual const Object* wrapped() const { return this; }
    // A sheet's watch over an edit of `area` (automation/sheet_edit.h); nullptr from
    // objects that are no sheet and from engines that cannot watch.
    virtual std::shared_ptr<EditTrace> traceEdit(const CellArea& area) const {
        (void)area;
        return nullptr;
    }
};

// A shared reference to an automation object. Copies share the object; emptying a
// handle releases its reference.
class Handle {
public:
    Handle() = default;
    explicit Handle(ObjectPtr object) : object_(std::move(object)) {}

    bool empty() const { return !object_; }
    explicit operator bool() const { return !empty(); }
    void clear() { object_.reset(); }
    const ObjectPtr& object() const { return object_; }

    Variant get(Member member, std::span<const Variant> args = {}) const;
    void put(Member member, const Variant& value, std::span<const Variant> args = {}) const;
    Variant call(Member member, std::span<const Variant> args = {}) const;

protected:
    ObjectPtr getObject(Member member, std::span<const Variant> args = {}) const;
    ObjectPtr callObject(Member member, std::span<const Variant> args = {}) const;

private:
    Object& target() const;
    ObjectPtr object_;
};

// A named property of a handle, read and written as if it were a field:
//   range.HorizontalAlignment = 3;   double h = range.HorizontalAlignment;
template <class T>
class Property {
public:
    // Bound to one of the member constants (members.h), never to a temporary: a handle
    // holds many properties and is made on every navigation, so each is two pointers.
    Property(const Handle* owner, const Member& member) : owner_(owner), member_(&member) {}
    Property(const Handle* owner, const Member&& member) = delete;
    Property(const Property&) = delete;
    // `a.X = b.X` copies the value, not the binding (`a.X = a.X` writes the value again,
    // as the spreadsheet does).
    Property& operator=(const Property& other) {  // NOLINT(bugprone-unhandled-self-assignment)
        return *this = other.get();
    }
    Property& operator=(const T& v) {
        owner_->put(*member_, Variant(v));
        return *this;
    }
    T get() const;
    operator T() const { return get(); }
    std::string text() const { return owner_->get(*member_).toText(); }

private:
    const Handle* owner_;
    const Member* member_;
};

template <>
inline bool Property<bool>::get() const {
    return owner_->get(*member_).toBool();
}
template <>
inline double Property<double>::get() const {
    return owner_->get(*member_).toNumber();
}
template <>
inline std::string Property<std::string>::get() const {
    return owner_->get(*member_).toText();
}
template <>
inline Variant Property<Variant>::get() const {
    return owner_->get(*member_);
}

// Handle classes hold Property members bound to `this`: a copy must bind its own.
// Class names a type, which cannot be bracketed.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define AUTOMATION_HANDLE(Class)                          \
    Class() = default;                                    \
    explicit Class(ObjectPtr o) : Handle(std::move(o)) {} \
    Class(const Class& o) : Handle(o) {}                  \
    Class& operator=(const Class& o) {                    \
        Handle::operator=(o);                             \
        return *this;                                     \
    }
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace automation
