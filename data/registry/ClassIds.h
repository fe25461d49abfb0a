/*
 * Ties three C++ classes to a name and two identifiers at compile time. The template has no
 * general definition, so asking for a type without a specialisation does not compile. The class
 * factory and the type library read the same constants, so the identifier checked at creation is
 * the one listed, and forward declarations keep the classes' own headers out.
 */
#pragma once

#include <string_view>

namespace tavik {
class ConnectDBObject;
class mPower;
class eTavecDBCall;
} // namespace tavik

namespace tavik::registry {

// The class and interface identifiers of the three non-record classes; the
// record classes carry theirs in RecordTraits.
template <class T> struct ClassIdentity;

template <> struct ClassIdentity<ConnectDBObject> {
    static constexpr std::string_view name = "ConnectDB";
    static constexpr std::string_view classId = "{1FBB8ADC-6402-5B70-8819-A3A3E6B8AC90}";
    static constexpr std::string_view interfaceId = "{4EA7F7F9-8C13-56D6-8967-4236E7D7289A}";
};
template <> struct ClassIdentity<mPower> {
    static constexpr std::string_view name = "mPower";
    static constexpr std::string_view classId = "{1BD68255-25FD-5603-A3E4-0C3F76F25CEA}";
    static constexpr std::string_view interfaceId = "{8A2D912F-A7D9-5449-B6A2-188FC6FE032C}";
};
template <> struct ClassIdentity<eTavecDBCall> {
    static constexpr std::string_view name = "eTavecDBCall";
    static constexpr std::string_view classId = "{CFE45CAA-3453-5DF5-81B0-A2E39D08CD1C}";
    static constexpr std::string_view interfaceId = "{D9F00B09-DA34-564B-9E28-3E5387080905}";
};

} // namespace tavik::registry
