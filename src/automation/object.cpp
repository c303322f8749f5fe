// Handle calls: one place that refuses a call on an emptied reference.
#include "automation/object.h"

namespace automation {

// Turns each typed handle call into one Object::invoke, with the call kind telling a read, a write
// and a method apart. Each call passes through target(), so an emptied handle throws Error before
// a null object could be dereferenced.
Object& Handle::target() const {
    if (!object_) throw Error("オブジェクト変数が設定されていません (the reference is empty)");
    return *object_;
}

Variant Handle::get(Member member, std::span<const Variant> args) const {
    return target().invoke(CallKind::Get, member, args, Variant());
}

void Handle::put(Member member, const Variant& value, std::span<const Variant> args) const {
    target().invoke(CallKind::Put, member, args, value);
}

Variant Handle::call(Member member, std::span<const Variant> args) const {
    return target().invoke(CallKind::Method, member, args, Variant());
}

ObjectPtr Handle::getObject(Member member, std::span<const Variant> args) const {
    // The result is a temporary, so its object is moved out; an answer that is no object, or a
    // null one, throws Error.
    return get(member, args).takeObject();
}

ObjectPtr Handle::callObject(Member member, std::span<const Variant> args) const {
    return call(member, args).takeObject();
}

}  // namespace automation
