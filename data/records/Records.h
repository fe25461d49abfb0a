#pragma once

// The library's record classes: plain structs of text (RecordText), one member per
// property, in interface order, all generated from RecordClasses.def.
//
// Each class X is the struct XRecord with the alias X: C++ does not allow a
// member to carry its class's own name, and some classes (MC, LX, YF, KSF,
// Password) have a property of that name. Use the alias everywhere, and the
// XRecord spelling only inside the facade class, where a few members (KCTZ,
// ZKD) carry the name of a record class too.
//
// A property a reader does not fill stays the empty text.

#include "records/RecordText.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

#define TAVIK_RECORD_BEGIN(C, lib, clsid, iid) struct C##Record {
#define TAVIK_PROPERTY(C, P) RecordText P;
#define TAVIK_PROPERTY_NO_SET(C, P) RecordText P;
#define TAVIK_OBJECT_PROPERTY(C, P) std::shared_ptr<C##Record> P;
#define TAVIK_RECORD_END(C)                                                                                  \
    }                                                                                                        \
    ;                                                                                                        \
    using C = C##Record;
#include "records/RecordClasses.def"
#undef TAVIK_RECORD_BEGIN
#undef TAVIK_PROPERTY
#undef TAVIK_PROPERTY_NO_SET
#undef TAVIK_OBJECT_PROPERTY
#undef TAVIK_RECORD_END

// What a reader returns: no collection when the facade is not connected,
// else one record per row (possibly none).
template <class R> using Records = std::optional<std::vector<R>>;

// How a property may be used through the library interface.
enum class PropertyAccess { LetSetGet, LetGet, ObjectSetGet };

template <class R> struct PropertyInfo {
    std::string_view name;
    RecordText R::*member; // null for the one object property (KSF.KSF)
    PropertyAccess access;
};

template <class R> struct RecordTraits;

#define TAVIK_RECORD_BEGIN(C, lib, clsid, iid)                                                               \
    template <> struct RecordTraits<C##Record> {                                                             \
        static constexpr std::string_view className = #C;                                                    \
        static constexpr std::string_view libraryName = lib;                                                 \
        static constexpr std::string_view classId = clsid;                                                   \
        static constexpr std::string_view interfaceId = iid;                                                 \
        static constexpr PropertyInfo<C##Record> properties[] = {
#define TAVIK_PROPERTY(C, P) {#P, &C##Record::P, PropertyAccess::LetSetGet},
#define TAVIK_PROPERTY_NO_SET(C, P) {#P, &C##Record::P, PropertyAccess::LetGet},
#define TAVIK_OBJECT_PROPERTY(C, P) {#P, nullptr, PropertyAccess::ObjectSetGet},
#define TAVIK_RECORD_END(C)                                                                                  \
    }                                                                                                        \
    ;                                                                                                        \
    }                                                                                                        \
    ;
#include "records/RecordClasses.def"
#undef TAVIK_RECORD_BEGIN
#undef TAVIK_PROPERTY
#undef TAVIK_PROPERTY_NO_SET
#undef TAVIK_OBJECT_PROPERTY
#undef TAVIK_RECORD_END

} // namespace tavik
