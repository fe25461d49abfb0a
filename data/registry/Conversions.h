#pragma once

// Conversions between the values of calls by name and the C++ types of the
// library's members. Internal to the registry.

#include "core/NumberText.h"
#include "db/DbError.h"
#include "records/Records.h"
#include "registry/Object.h"
#include "registry/TypeLibrary.h"

#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tavik::registry::detail {

[[noreturn]] void badArgument(std::string_view member, const std::string& why);

template <class A> A fromVariant(const Variant& value, std::string_view member) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto s = std::get_if<std::string>(&value))
            return *s;
        if (auto i = std::get_if<std::int64_t>(&value))
            return std::to_string(*i);
        if (auto d = std::get_if<double>(&value))
            return formatNumber(*d);
        if (auto b = std::get_if<bool>(&value))
            return *b ? "True" : "False";
        if (std::holds_alternative<std::monostate>(value))
            return std::string();
        badArgument(member, "需要文本");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto b = std::get_if<bool>(&value))
            return *b;
        if (auto i = std::get_if<std::int64_t>(&value))
            return *i != 0;
        badArgument(member, "需要布尔值");
    } else if constexpr (std::is_integral_v<T>) {
        if (auto i = std::get_if<std::int64_t>(&value))
            return static_cast<T>(*i);
        if (auto d = std::get_if<double>(&value);
            d && *d == static_cast<double>(static_cast<std::int64_t>(*d)))
            return static_cast<T>(*d);
        if (auto s = std::get_if<std::string>(&value))
            if (auto parsed = parseInteger(*s))
                return static_cast<T>(*parsed);
        badArgument(member, "需要整数");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto d = std::get_if<double>(&value))
            return *d;
        if (auto i = std::get_if<std::int64_t>(&value))
            return static_cast<T>(*i);
        if (auto s = std::get_if<std::string>(&value))
            if (auto parsed = parseNumber(*s))
                return *parsed;
        badArgument(member, "需要数值");
    } else if constexpr (std::is_same_v<T, db::Params>) {
        if (auto p = std::get_if<db::Params>(&value))
            return *p;
        if (std::holds_alternative<std::monostate>(value))
            return db::Params{};
        badArgument(member, "需要查询参数");
    } else {
        static_assert(sizeof(T) == 0, "no conversion for this argument type");
    }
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

template <class F> struct MemberFunction;
template <class R, class C, class... A> struct MemberFunction<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    using Arguments = std::tuple<std::decay_t<A>...>;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class R, class C, class... A>
struct MemberFunction<R (C::*)(A...) const> : MemberFunction<R (C::*)(A...)> {};

// Calls member function F on `self` with arguments converted from variants.
template <auto F>
Variant callMember(typename MemberFunction<decltype(F)>::Class& self, std::string_view member,
                   const std::vector<Variant>& arguments) {
    using Fn = MemberFunction<decltype(F)>;
    if (arguments.size() != Fn::arity)
        badArgument(member, "参数个数应为 " + std::to_string(Fn::arity));
    return [&]<std::size_t... I>(std::index_sequence<I...>)->Variant {
        if constexpr (std::is_void_v<typename Fn::Result>) {
            std::invoke(
                F, self,
                fromVariant<std::tuple_element_t<I, typename Fn::Arguments>>(arguments[I], member)...);
            return std::monostate{};
        } else {
            return toVariant(std::invoke(
                F, self,
                fromVariant<std::tuple_element_t<I, typename Fn::Arguments>>(arguments[I], member)...));
        }
    }
    (std::make_index_sequence<Fn::arity>{});
}

} // namespace tavik::registry::detail
