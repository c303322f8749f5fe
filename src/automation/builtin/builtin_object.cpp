// What every object of the engine does the same way.
#include "automation/builtin/builtin_object.h"

namespace automation::builtin {

// Member calls on the built-in objects enter here: the name is resolved to an id, dispatch does
// the work, and an engine error leaves as an automation Error with the same text. unknown,
// readOnly and arg give the dispatch methods uniform messages.
Variant BuiltinObject::invoke(CallKind kind, Member member, std::span<const Variant> args,
                              const Variant& value) {
    try {
        return dispatch(kind, member.resolved(), member.name, args, value);
    } catch (const engine::Error& e) {
        throw Error(e.what());
    }
}

void BuiltinObject::unknown(std::string_view name) const {
    throw Error(std::string(typeName()) + " にメンバー「" + std::string(name) +
                "」はありません (unknown member)");
}

void BuiltinObject::readOnly(std::string_view name) const {
    throw Error(std::string(typeName()) + "." + std::string(name) +
                " は読み取り専用です (read-only property)");
}

const Variant& BuiltinObject::arg(std::span<const Variant> args, std::size_t i,
                                  std::string_view name) {
    if (i >= args.size()) throw Error(std::string(name) + " の引数が足りません (argument missing)");
    // The reference points into the caller's arguments and is valid only while they live.
    return args[i];
}

}  // namespace automation::builtin
