#pragma once

// The call-by-name table of the facade: one row per declared member (interface
// members and the library's own extensions). Each business area's rows are
// compiled on their own (FacadeCalls.cpp.in, made once per area by
// data/CMakeLists.txt): the callers they instantiate are the bulk of the
// registry's code, and no one compiler run should have to make them all.
// Internal to the registry.

#include "registry/Object.h"

#include <span>
#include <string_view>
#include <vector>

namespace tavik {
class eTavecDBCall;
}

namespace tavik::registry::detail {

struct FacadeCall {
    std::string_view name;
    // The caller of the member's signature, handed the member itself.
    Variant (*call)(eTavecDBCall& self, const void* member, std::string_view name,
                    const std::vector<Variant>& arguments);
    const void* member;         // points at the member function pointer
    std::string_view signature; // the arguments and result, as declared
};

std::span<const FacadeCall> organisationCalls();
std::span<const FacadeCall> membersCalls();
std::span<const FacadeCall> moneyCalls();
std::span<const FacadeCall> frontdeskCalls();
std::span<const FacadeCall> staffCalls();
std::span<const FacadeCall> goodsCalls();
std::span<const FacadeCall> stockCalls();

} // namespace tavik::registry::detail
