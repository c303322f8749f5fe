// The lookup table, made from the member list at first use.
#include "automation/builtin/members.h"

#include <string>
#include <unordered_map>

#include "core/ascii.h"

namespace automation::builtin {

M lookupMember(std::string_view name) {
    static const std::unordered_map<std::string, M> kMembers = [] {
        std::unordered_map<std::string, M> map;
#define TARVELO_MEMBER_ENTRY(member) map.emplace(core::asciiLowered(#member), M::member);
        TARVELO_BUILTIN_MEMBERS(TARVELO_MEMBER_ENTRY)
#undef TARVELO_MEMBER_ENTRY
        return map;
    }();
    auto it = kMembers.find(core::asciiLowered(name));
    return it == kMembers.end() ? M::Unknown : it->second;
}

}  // namespace automation::builtin
