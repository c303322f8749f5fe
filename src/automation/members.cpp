// The lookup table of member names, made from the member list at first use.
#include "automation/members.h"

#include <string>
#include <unordered_map>

#include "core/ascii.h"

namespace automation {

MemberId memberIdOf(std::string_view name) {
    static const std::unordered_map<std::string, MemberId> kMembers = [] {
        std::unordered_map<std::string, MemberId> map;
#define TARVELO_MEMBER_ENTRY(member) map.emplace(core::asciiLowered(#member), MemberId::member);
        TARVELO_AUTOMATION_MEMBERS(TARVELO_MEMBER_ENTRY)
#undef TARVELO_MEMBER_ENTRY
        return map;
    }();
    auto it = kMembers.find(core::asciiLowered(name));
    return it == kMembers.end() ? MemberId::Unknown : it->second;
}

}  // namespace automation
