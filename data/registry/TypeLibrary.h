#pragma once

#include "registry/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::registry {

// How one member of a class's interface is called.
enum class MemberKind { Method, PropertyGet, PropertyLet, PropertySet };

struct MemberDescription {
    std::string name;
    MemberKind kind;
    std::string signature; // the arguments and result, as declared
};

// One class of the library: its names, identifiers and its interface's
// members in order.
struct ClassDescription {
    std::string name;          // as the library spells it (RShop, Fac …)
    std::string interfaceName; // "_" + name
    std::string classId;
    std::string interfaceId;
    std::vector<MemberDescription> members;

    // Makes a new object of the class (the factory checks registration first).
    std::shared_ptr<void> (*construct)() = nullptr;
    // Calls a member by name on an object of the class (see Dispatch.h).
    Variant (*call)(void* instance, std::string_view member, MemberKind kind,
                    const std::vector<Variant>& arguments) = nullptr;
};

inline constexpr std::string_view LibraryName = "TavikDll";
inline constexpr std::string_view LibraryVersion = "2.0";
inline constexpr std::string_view LibraryId = "{BFC50F7B-7977-52D8-8DE8-1E205893EE69}";

// The 73 classes: ConnectDB, mPower, eTavecDBCall, then the 70 record classes.
const std::vector<ClassDescription>& typeLibrary();
// The facade members the business areas declare as interface members, in
// declaration order (their interface order is FacadeInterface.def's).
std::vector<std::string> declaredFacadeMembers();

// A class by class identifier or by name (ASCII case ignored), or null.
const ClassDescription* findClass(std::string_view classIdOrName);

} // namespace tavik::registry
