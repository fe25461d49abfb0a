#pragma once

#include "db/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tavik::registry {

struct ClassDescription;
struct Object;

// The records a reader returned, as library objects; no items pointer means
// "no collection" (the facade was not connected).
struct Collection {
    std::shared_ptr<std::vector<Object>> items;
};

// A value crossing the library boundary by name: nothing, a Boolean, a whole
// number, a real, text, a collection of records, or the values bound to the
// `?` markers of a window-built query.
using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string, Collection, db::Params>;

// An object of one of the library's classes, created by the class factory or
// returned in a collection.
struct Object {
    std::shared_ptr<void> instance;
    const ClassDescription* type = nullptr;

    template <class T> T* as() const { return static_cast<T*>(instance.get()); }
    explicit operator bool() const { return instance != nullptr; }
};

} // namespace tavik::registry
