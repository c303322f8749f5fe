// Handle calls: one place that refuses a call on an emptied reference.
#include "automation/object.h"

namespace automation {

Object& Handle::target() const {
    if (!object_) throw Error("オブジェクト変数が設定されていません (the reference is empty)");
    return *object_;
}

Variant Handle::get(std::string_view member, std::span<const Variant> args) const {
    return target().invoke(CallKind::Get, member, args, Variant());
}

void Handle::put(std::string_view member, const Variant& value,
                 std::span<const Variant> args) const {
    target().invoke(CallKind::Put, member, args, value);
}

Variant Handle::call(std::string_view member, std::span<const Variant> args) const {
    return target().invoke(CallKind::Method, member, args, Variant());
}

ObjectPtr Handle::getObject(std::string_view member, std::span<const Variant> args) const {
    return get(member, args).toObject();
}

ObjectPtr Handle::callObject(std::string_view member, std::span<const Variant> args) const {
    return call(member, args).toObject();
}

}  // namespace automation
