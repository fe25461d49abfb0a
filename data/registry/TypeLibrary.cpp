/*
 * Builds the table that describes the library's classes and carries out calls made on their
 * objects by name. invoke() follows the description held by an Object to that class's call
 * function, which matches the member name without regard to ASCII case, converts the Variant
 * arguments and calls the C++ member. Two tables are built on first use and then kept: the
 * facade's members by name, and the class list, whose building reads the first. Refusals raised
 * here all go through badArgument(), so callers see one error code for them.
 */
#include "registry/TypeLibrary.h"

#include "core/NumberText.h"
#include "core/Text.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "registry/ClassIds.h"
#include "registry/Conversions.h"
#include "registry/FacadeCalls.h"

#include <map>

namespace tavik::registry {

namespace detail {

// Never returns, which is why the converters and call functions below can end in a call to it
// without a return statement.
[[noreturn]] void badArgument(std::string_view member, const std::string& why) {
    throw db::DbError("按名调用", db::LibraryError::BadArgument, headOf(member) + ": " + why);
}

// toVariant() keeps the address of the result in each Object of a collection, so the reference
// must outlive the call; it does, because it points into the static class table.
const ClassDescription& classNamed(std::string_view name) {
    const ClassDescription* type = findClass(name);
    if (!type)
        badArgument(name, "没有这个类");
    return *type;
}

// The most lenient converter: only a collection or query parameters are refused, and an empty
// Variant becomes empty text.
std::string textArgument(const Variant& value, std::string_view member) {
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
}

// Text and reals are refused, even the text "True" that textArgument() makes from a Boolean. A
// whole number counts as true unless it is 0, so -1 is true.
bool booleanArgument(const Variant& value, std::string_view member) {
    if (auto b = std::get_if<bool>(&value))
        return *b;
    if (auto i = std::get_if<std::int64_t>(&value))
        return *i != 0;
    badArgument(member, "需要布尔值");
}

std::int64_t integerArgument(const Variant& value, std::string_view member) {
    if (auto i = std::get_if<std::int64_t>(&value))
        return *i;
    // A real is taken only when it is whole: 3.0 gives 3, but 3.5 truncates to 3, compares unequal
    // and ends in the throw below.
    if (auto d = std::get_if<double>(&value); d && *d == static_cast<double>(static_cast<std::int64_t>(*d)))
        return static_cast<std::int64_t>(*d);
    if (auto s = std::get_if<std::string>(&value))
        if (auto parsed = parseInteger(*s))
            return *parsed;
    badArgument(member, "需要整数");
}

// Whole numbers are widened, and those beyond 2^53 may be rounded. A Boolean or an empty Variant
// is refused rather than read as 0.
double realArgument(const Variant& value, std::string_view member) {
    if (auto d = std::get_if<double>(&value))
        return *d;
    if (auto i = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*i);
    if (auto s = std::get_if<std::string>(&value))
        if (auto parsed = parseNumber(*s))
            return *parsed;
    badArgument(member, "需要数值");
}

db::Params paramsArgument(const Variant& value, std::string_view member) {
    if (auto p = std::get_if<db::Params>(&value))
        return *p;
    // A caller with nothing to bind may pass an empty Variant in place of an empty parameter list.
    if (std::holds_alternative<std::monostate>(value))
        return db::Params{};
    badArgument(member, "需要查询参数");
}

} // namespace detail

namespace {

using detail::badArgument;
using detail::callMember;
using detail::FacadeCall;

// Every declared facade member by lower-case name.
const std::map<std::string, const FacadeCall*>& facadeMembers() {
    static const std::map<std::string, const FacadeCall*> members = [] {
        std::map<std::string, const FacadeCall*> m;
        using namespace detail;
        // The map stores addresses of the rows themselves, so the spans must refer to storage that
        // lasts as long as the map. If two areas declare names that differ only in case, the later
        // area in this list replaces the earlier one.
        for (auto calls : {organisationCalls(), membersCalls(), moneyCalls(), frontdeskCalls(), staffCalls(),
                           goodsCalls(), stockCalls()})
            for (const FacadeCall& call : calls)
                m[toLowerAscii(call.name)] = &call;
        return m;
    }();
    return members;
}

// Must fold names exactly as the keys of facadeMembers() are folded; changing one alone would make
// lookups miss.
std::string nameKey(std::string_view name) {
    return toLowerAscii(name);
}

Variant callFacade(void* instance, std::string_view member, MemberKind kind,
                   const std::vector<Variant>& args) {
    auto& self = *static_cast<eTavecDBCall*>(instance);
    // Handled ahead of the map and without callMember(), so the argument count has to be checked
    // here before args[0] is read.
    if (kind == MemberKind::Method && equalsIgnoreCase(member, "ExecuteSql")) {
        if (args.size() != 1)
            badArgument(member, "参数个数应为 1");
        self.ExecuteSql(detail::fromVariant<std::string>(args[0], member));
        return std::monostate{};
    }
    // The type library lists the record-set properties, but a call of any kind other than Method
    // stops here, whatever the name.
    if (kind != MemberKind::Method)
        badArgument(member, "记录集属性不能按名调用");
    auto found = facadeMembers().find(nameKey(member));
    if (found == facadeMembers().end())
        badArgument(member, "没有这个成员");
    // The caller and the member pointer must come from the same row: the pointer's type is lost in
    // const void*, and the caller casts it back to the signature it was made for.
    return found->second->call(self, found->second->member, member, args);
}

// callMember() takes the argument count and types from the member's own signature, so a changed
// signature in mPower needs no change here, only in the text listed by buildTypeLibrary().
// Property kinds fall through to the throw.
Variant callPower(void* instance, std::string_view member, MemberKind kind,
                  const std::vector<Variant>& args) {
    auto& self = *static_cast<mPower*>(instance);
    if (kind == MemberKind::Method) {
        if (equalsIgnoreCase(member, "TestPower"))
            return callMember<&mPower::TestPower>(self, member, args);
        if (equalsIgnoreCase(member, "GetPowerS"))
            return callMember<&mPower::GetPowerS>(self, member, args);
        if (equalsIgnoreCase(member, "TestPwd"))
            return callMember<&mPower::TestPwd>(self, member, args);
    }
    badArgument(member, "没有这个成员");
}

Variant callConnect(void* instance, std::string_view member, MemberKind kind,
                    const std::vector<Variant>& args) {
    auto& self = *static_cast<ConnectDBObject*>(instance);
    // The kind chooses between reading and writing. A mismatch, such as a write with two
    // arguments, leaves this block and ends in the throw at the bottom.
    if (equalsIgnoreCase(member, "ErrConnect")) {
        if (kind == MemberKind::PropertyGet)
            return self.ErrConnect();
        if (kind == MemberKind::PropertyLet && args.size() == 1) {
            self.ErrConnect(detail::fromVariant<bool>(args[0], member));
            return std::monostate{};
        }
    }
    if (kind == MemberKind::Method && equalsIgnoreCase(member, "ConnectDB")) {
        self.ConnectDB();
        return std::monostate{};
    }
    if (kind == MemberKind::Method && equalsIgnoreCase(member, "DBConnClose")) {
        self.DBConnClose();
        return std::monostate{};
    }
    // Variant has no alternative that can carry a connection, so reading gives a Boolean instead,
    // and writing DBConnect by name reaches the throw below.
    if (kind == MemberKind::PropertyGet && equalsIgnoreCase(member, "DBConnect"))
        return self.DBConnect() != nullptr; // whether a connection is held
    badArgument(member, "没有这个成员");
}

// Instantiated once per record class, with its address kept in that class's row. It searches the
// property table of RecordTraits from the start on each call, and PropertySet is not answered for
// any property.
template <class R>
Variant callRecord(void* instance, std::string_view member, MemberKind kind,
                   const std::vector<Variant>& args) {
    auto& record = *static_cast<R*>(instance);
    for (const auto& p : RecordTraits<R>::properties) {
        // An entry with a null member pointer has no field to reach, so it is passed over and its
        // name is reported as unknown.
        if (!p.member || !equalsIgnoreCase(p.name, member))
            continue;
        if (kind == MemberKind::PropertyGet && args.empty())
            return (record.*(p.member)).str();
        if (kind == MemberKind::PropertyLet && args.size() == 1) {
            // Values are turned into text before they are stored: the whole number 5 arrives as
            // "5", and an empty Variant as empty text.
            record.*(p.member) = detail::fromVariant<std::string>(args[0], member);
            return std::monostate{};
        }
    }
    badArgument(member, "没有这个属性");
}

// The shared_ptr<void> still destroys a T, because make_shared records how to delete the object
// before its type is erased. T must be default-constructible.
template <class T> std::shared_ptr<void> construct() {
    return std::make_shared<T>();
}

MemberDescription method(std::string name, std::string signature = {}) {
    return {std::move(name), MemberKind::Method, std::move(signature)};
}

// Fills in everything except members and call, which the caller must add; invoke() refuses an
// object whose class has no call function. The interface name is derived, so "mPower" gives
// "_mPower".
template <class T>
ClassDescription describe(std::string_view name, std::string_view classId, std::string_view interfaceId) {
    ClassDescription d;
    d.name = name;
    d.interfaceName = "_" + std::string(name);
    d.classId = classId;
    d.interfaceId = interfaceId;
    d.construct = &construct<T>;
    return d;
}

// The members of eTavecDBCall in interface order.
enum class InterfaceForm { RecordSet, Member, Query };
struct InterfaceRow {
    std::string_view name;
    InterfaceForm form;
};
// The definition file is included with its three macros set to emit one row each, so the array
// keeps that file's order. The area argument is dropped here.
constexpr InterfaceRow FacadeInterface[] = {
#define TAVIK_FACADE_PROPERTY(name) {#name, InterfaceForm::RecordSet},
#define TAVIK_FACADE_MEMBER(name, area) {#name, InterfaceForm::Member},
#define TAVIK_FACADE_METHOD(name) {#name, InterfaceForm::Query},
#include "facade/FacadeInterface.def"
#undef TAVIK_FACADE_PROPERTY
#undef TAVIK_FACADE_MEMBER
#undef TAVIK_FACADE_METHOD
};

// The record classes, each a class row followed by its properties' rows.
enum class RecordForm { Class, LetSetGet, LetGet, Object };
using RecordCall = Variant (*)(void*, std::string_view, MemberKind, const std::vector<Variant>&);
// One row type serves both uses: a class row fills the identifiers and function pointers, while a
// property row leaves them empty and sets at most objectType.
struct RecordRow {
    std::string_view name; // a class's library name, or a property's name
    RecordForm form;
    std::string_view classId{};
    std::string_view interfaceId{};
    std::shared_ptr<void> (*construct)() = nullptr;
    RecordCall call = nullptr;
    std::string_view objectType{}; // the interface an object property holds
};
// For a first argument X, a class row takes its functions from XRecord, and an object property
// gets the type text "_X". Order carries meaning: a property belongs to the nearest class row
// above it.
constexpr RecordRow RecordRows[] = {
#define TAVIK_RECORD_BEGIN(C, lib, clsid, iid)                                                               \
    {.name = lib,                                                                                            \
     .form = RecordForm::Class,                                                                              \
     .classId = clsid,                                                                                       \
     .interfaceId = iid,                                                                                     \
     .construct = &construct<C##Record>,                                                                     \
     .call = &callRecord<C##Record>},
#define TAVIK_PROPERTY(C, P) {.name = #P, .form = RecordForm::LetSetGet},
#define TAVIK_PROPERTY_NO_SET(C, P) {.name = #P, .form = RecordForm::LetGet},
#define TAVIK_OBJECT_PROPERTY(C, P) {.name = #P, .form = RecordForm::Object, .objectType = "_" #C},
#define TAVIK_RECORD_END(C)
#include "records/RecordClasses.def"
#undef TAVIK_RECORD_BEGIN
#undef TAVIK_PROPERTY
#undef TAVIK_PROPERTY_NO_SET
#undef TAVIK_OBJECT_PROPERTY
#undef TAVIK_RECORD_END
};

// Turns one property row into two or three member entries, one for each way the property can be
// accessed.
void addRecordProperty(ClassDescription& record, const RecordRow& row) {
    const std::string name(row.name);
    switch (row.form) {
    case RecordForm::LetSetGet:
        record.members.push_back({name, MemberKind::PropertyLet, "(variant)"});
        record.members.push_back({name, MemberKind::PropertySet, "(variant)"});
        record.members.push_back({name, MemberKind::PropertyGet, "() -> variant"});
        break;
    case RecordForm::LetGet:
        record.members.push_back({name, MemberKind::PropertyLet, "(variant)"});
        record.members.push_back({name, MemberKind::PropertyGet, "() -> variant"});
        break;
    case RecordForm::Object:
        record.members.push_back({name, MemberKind::PropertySet, "(" + std::string(row.objectType) + ")"});
        record.members.push_back({name, MemberKind::PropertyGet, "() -> " + std::string(row.objectType)});
        break;
    // Not reached from buildTypeLibrary(), which handles class rows itself; the case keeps the
    // switch complete over the enum.
    case RecordForm::Class:
        break;
    }
}

// Must not call typeLibrary(), findClass() or classNamed(): it runs while the static class table
// is being initialised, and re-entering that initialisation is undefined behaviour.
std::vector<ClassDescription> buildTypeLibrary() {
    std::vector<ClassDescription> classes;

    using CI = ClassIdentity<ConnectDBObject>;
    auto connect = describe<ConnectDBObject>(CI::name, CI::classId, CI::interfaceId);
    // These signatures are descriptive text only. What can really be called is decided in
    // callConnect(), so a new member needs an entry in both places.
    connect.members = {{"ErrConnect", MemberKind::PropertyGet, "() -> bool"},
                       {"ErrConnect", MemberKind::PropertyLet, "(bool)"},
                       method("ConnectDB", "()"),
                       {"DBConnect", MemberKind::PropertyGet, "() -> connection"},
                       {"DBConnect", MemberKind::PropertyLet, "(connection)"},
                       method("DBConnClose", "()")};
    connect.call = &callConnect;
    classes.push_back(std::move(connect));

    using PI = ClassIdentity<mPower>;
    auto power = describe<mPower>(PI::name, PI::classId, PI::interfaceId);
    power.members = {method("TestPower", "(Id PowerId) -> bool"), method("GetPowerS", "(Text UserN)"),
                     method("TestPwd", "(Text UserN, Text Pwd) -> bool")};
    power.call = &callPower;
    classes.push_back(std::move(power));

    using FI = ClassIdentity<eTavecDBCall>;
    auto facade = describe<eTavecDBCall>(FI::name, FI::classId, FI::interfaceId);
    for (const InterfaceRow& row : FacadeInterface) {
        const std::string name(row.name);
        switch (row.form) {
        case InterfaceForm::RecordSet:
            facade.members.push_back({name, MemberKind::PropertyGet, "() -> record set"});
            facade.members.push_back({name, MemberKind::PropertySet, "(record set)"});
            break;
        case InterfaceForm::Member: {
            // Uses the same map as callFacade(), so a member listed as "(not built)" is also one
            // that a call by name rejects as unknown.
            auto found = facadeMembers().find(nameKey(name));
            facade.members.push_back(method(name, found == facadeMembers().end()
                                                      ? "(not built)"
                                                      : std::string(found->second->signature)));
        } break;
        case InterfaceForm::Query:
            facade.members.push_back(method(name, "(Text SqlStr)"));
            break;
        }
    }
    facade.call = &callFacade;
    classes.push_back(std::move(facade));

    for (const RecordRow& row : RecordRows) {
        // classes.back() is the record class added last. The first row must therefore be a class
        // row, or its property would be added to the facade's description.
        if (row.form != RecordForm::Class) {
            addRecordProperty(classes.back(), row);
            continue;
        }
        ClassDescription record;
        record.name = row.name;
        record.interfaceName = "_" + record.name;
        record.classId = row.classId;
        record.interfaceId = row.interfaceId;
        record.construct = row.construct;
        record.call = row.call;
        // Pushed without members; the property rows that follow fill it in place inside the
        // vector.
        classes.push_back(std::move(record));
    }
    return classes;
}

} // namespace

std::vector<std::string> declaredFacadeMembers() {
    // The extension macro expands to nothing, so the library's own extensions are left out and
    // only interface members remain.
    static constexpr std::string_view names[] = {
#define TAVIK_MEMBER(name, result, parameters) #name,
#define TAVIK_EXTENSION(name, result, parameters)
#include "facade/AllFacadeMembers.inc"
#undef TAVIK_MEMBER
#undef TAVIK_EXTENSION
    };
    return {std::begin(names), std::end(names)};
}

const std::vector<ClassDescription>& typeLibrary() {
    // The vector is const once built, so pointers to its elements, such as Object::type, stay
    // valid until static objects are destroyed at exit.
    static const std::vector<ClassDescription> classes = buildTypeLibrary();
    return classes;
}

// Each class is tried by identifier and then by name, and the first match wins. The whole text
// must match, so the identifiers in ClassIds.h need their braces.
const ClassDescription* findClass(std::string_view classIdOrName) {
    for (const auto& c : typeLibrary())
        if (equalsIgnoreCase(c.classId, classIdOrName) || equalsIgnoreCase(c.name, classIdOrName))
            return &c;
    return nullptr;
}

Variant invoke(const Object& target, std::string_view member, const std::vector<Variant>& arguments,
               MemberKind kind) {
    // A missing instance, description or call function gives the same error. Nothing checks that
    // instance and type belong together: the call functions cast the void pointer blindly, so
    // whoever fills an Object must set both for the same class.
    if (!target || !target.type || !target.type->call)
        badArgument(member, "对象为空");
    return target.type->call(target.instance.get(), member, kind, arguments);
}

} // namespace tavik::registry
