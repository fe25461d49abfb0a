#pragma once

#include "registry/Object.h"
#include "registry/TypeLibrary.h"

#include <string_view>
#include <vector>

namespace tavik::registry {

// Calls a member of a library object by its name, compared without regard to
// ASCII case, as late-bound callers do. Methods take their arguments in
// order; a property is read with PropertyGet and written with PropertyLet
// (one argument). Arguments are converted to the member's types: text to a
// number only when it reads wholly as one. Throws db::DbError (BadArgument)
// for an unknown member, a wrong argument count or an unconvertible argument;
// whatever the member itself throws passes through.
Variant invoke(const Object& target, std::string_view member, const std::vector<Variant>& arguments = {},
               MemberKind kind = MemberKind::Method);

} // namespace tavik::registry
