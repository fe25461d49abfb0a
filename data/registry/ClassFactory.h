#pragma once

#include "records/Records.h"
#include "registry/ClassIds.h"
#include "registry/Object.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavik::registry {

// The class asked for is not registered for this user (the library was never
// registered, or was unregistered): the component cannot be created. Its
// message names the commands that register the library (the tool beside the
// program, or run.sh, which runs it), as the program run from the build
// without run.sh shows it at the login.
class NotRegistered : public std::runtime_error {
public:
    explicit NotRegistered(const std::string& className);
};

// The per-user component registry: $TAVIK_REGISTRY, else
// $XDG_CONFIG_HOME/TavikDll/registry, else ~/.config/TavikDll/registry with
// the home folder from $HOME or the user database. Empty when the user has no
// folder of their own: there is no shared fallback.
std::string registryPath();

// Records every class of the library, with this library file as its server,
// in the registry; removes them again. True on success. The registry is read
// once per process: isRegistered() answers from what was read then, and from
// what this process registered since.
bool DllRegisterServer();
bool DllUnregisterServer();
bool isRegistered(std::string_view classId);

// Creates an object by class identifier. Throws NotRegistered, or
// std::invalid_argument for an identifier the library does not know.
Object createObject(std::string_view classId);

namespace detail {
void requireRegistered(std::string_view classId, std::string_view className);

template <class T> struct Identity {
    static constexpr std::string_view classId = ClassIdentity<T>::classId;
    static constexpr std::string_view name = ClassIdentity<T>::name;
};
template <class T>
requires requires {
    RecordTraits<T>::classId;
}
struct Identity<T> {
    static constexpr std::string_view classId = RecordTraits<T>::classId;
    static constexpr std::string_view name = RecordTraits<T>::libraryName;
};
} // namespace detail

// Creates a library object through the factory: the way the program makes
// its mPower and facade objects.
template <class T> std::unique_ptr<T> create() {
    detail::requireRegistered(detail::Identity<T>::classId, detail::Identity<T>::name);
    return std::make_unique<T>();
}

} // namespace tavik::registry
