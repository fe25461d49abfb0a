#pragma once

// Conversions between the values of calls by name and the C++ types of the
// library's members. Internal to the registry.

#include "db/DbError.h"
#include "records/Records.h"
#include "registry/Object.h"
#include "registry/TypeLibrary.h"

#include <string>
#include <type_traits>
#include <utility>

namespace tavik::registry::detail {

[[noreturn]] void badArgument(std::string_view member, const std::string& why);

// Arguments by the type a member takes; each throws BadArgument for a value
// that does not convert. Out of line: every member with an argument of the
// type shares one copy.
std::string textArgument(const Variant& value, std::string_view member);
bool booleanArgument(const Variant& value, std::string_view member);
std::int64_t integerArgument(const Variant& value, std::string_view member);
double realArgument(const Variant& value, std::string_view member);
db::Params paramsArgument(const Variant& value, std::string_view member);

template <class A> A fromVariant(const Variant& value, std::string_view member) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, std::string>)
        return textArgument(value, member);
    else if constexpr (std::is_same_v<T, bool>)
        return booleanArgument(value, member);
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(integerArgument(value, member));
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(realArgument(value, member));
    else if constexpr (std::is_same_v<T, db::Params>)
        return paramsArgument(value, member);
    else
        static_assert(sizeof(T) == 0, "no conversion for this argument type");
}

const ClassDescription& classNamed(std::string_view name);

template <class R> Variant toVariant(R&& result) {
    using T = std::decay_t<R>;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, double>)
        return Variant(std::forward<R>(result));
    else if constexpr (std::is_integral_v<T>)
        return Variant(static_cast<std::int64_t>(result));
    else {
        // Records<X>: no collection, or one object per record.
        using Record = typename T::value_type::value_type;
        Collection collection;
        if (result) {
            const ClassDescription& type = classNamed(RecordTraits<Record>::libraryName);
            collection.items = std::make_shared<std::vector<Object>>();
            collection.items->reserve(result->size());
            for (auto& record : *result)
                collection.items->push_back({std::make_shared<Record>(std::move(record)), &type});
        }
        return collection;
    }
}

// Calls through a member function pointer of type P with arguments converted
// from variants. One instantiation per signature, not per member: the member
// itself arrives as data (`pointer` points at a P).
template <class P> struct MemberCall;
template <class R, class C, class... A> struct MemberCall<R (C::*)(A...)> {
    using Class = C;
    static Variant call(C& self, const void* pointer, std::string_view member,
                        const std::vector<Variant>& arguments) {
        using Pointer = R (C::*)(A...);
        return invoke(self, *static_cast<const Pointer*>(pointer), member, arguments);
    }
    template <class Pointer>
    static Variant invoke(C& self, Pointer function, std::string_view member,
                          const std::vector<Variant>& arguments) {
        if (arguments.size() != sizeof...(A))
            badArgument(member, "参数个数应为 " + std::to_string(sizeof...(A)));
        return [&]<std::size_t... I>(std::index_sequence<I...>)->Variant {
            if constexpr (std::is_void_v<R>) {
                (self.*function)(fromVariant<std::decay_t<A>>(arguments[I], member)...);
                return std::monostate{};
            } else {
                return toVariant((self.*function)(fromVariant<std::decay_t<A>>(arguments[I], member)...));
            }
        }
        (std::index_sequence_for<A...>{});
    }
};
template <class R, class C, class... A> struct MemberCall<R (C::*)(A...) const> {
    using Class = C;
    static Variant call(C& self, const void* pointer, std::string_view member,
                        const std::vector<Variant>& arguments) {
        using Pointer = R (C::*)(A...) const;
        return MemberCall<R (C::*)(A...)>::invoke(self, *static_cast<const Pointer*>(pointer), member,
                                                  arguments);
    }
};

// A member function pointer kept as data, for MemberCall.
template <auto F> inline constexpr decltype(F) memberPointer = F;

// Calls member function F on `self` with arguments converted from variants.
template <auto F>
Variant callMember(typename MemberCall<decltype(F)>::Class& self, std::string_view member,
                   const std::vector<Variant>& arguments) {
    return MemberCall<decltype(F)>::call(self, &memberPointer<F>, member, arguments);
}

} // namespace tavik::registry::detail
