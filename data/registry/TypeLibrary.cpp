#include "registry/TypeLibrary.h"

#include "core/Text.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "registry/ClassIds.h"
#include "registry/Conversions.h"

#include <map>

namespace tavik::registry {

namespace detail {

[[noreturn]] void badArgument(std::string_view member, const std::string& why) {
    throw db::DbError("按名调用", db::LibraryError::BadArgument, std::string(member) + ": " + why);
}

const ClassDescription& classNamed(std::string_view name) {
    const ClassDescription* type = findClass(name);
    if (!type)
        badArgument(name, "没有这个类");
    return *type;
}

} // namespace detail

namespace {

using detail::badArgument;
using detail::callMember;
using Caller = Variant (*)(eTavecDBCall&, std::string_view, const std::vector<Variant>&);

struct FacadeMember {
    Caller call;
    std::string signature;
};

// Every declared facade member by lower-case name: the interface's members and
// the library's own extensions.
const std::map<std::string, FacadeMember>& facadeMembers() {
    static const std::map<std::string, FacadeMember> members = [] {
        std::map<std::string, FacadeMember> m;
#define TAVIK_MEMBER(name, result, parameters)                                                               \
    m[toLowerAscii(#name)] = {&callMember<&eTavecDBCall::name>, #parameters " -> " #result};
#define TAVIK_EXTENSION(name, result, parameters) TAVIK_MEMBER(name, result, parameters)
#include "facade/AllFacadeMembers.inc"
#undef TAVIK_MEMBER
#undef TAVIK_EXTENSION
        return m;
    }();
    return members;
}

std::string nameKey(std::string_view name) {
    return toLowerAscii(name);
}

Variant callFacade(void* instance, std::string_view member, MemberKind kind,
                   const std::vector<Variant>& args) {
    auto& self = *static_cast<eTavecDBCall*>(instance);
    if (kind == MemberKind::Method && equalsIgnoreCase(member, "ExecuteSql")) {
        if (args.size() != 1)
            badArgument(member, "参数个数应为 1");
        self.ExecuteSql(detail::fromVariant<std::string>(args[0], member));
        return std::monostate{};
    }
    if (kind != MemberKind::Method)
        badArgument(member, "记录集属性不能按名调用");
    auto found = facadeMembers().find(nameKey(member));
    if (found == facadeMembers().end())
        badArgument(member, "没有这个成员");
    return found->second.call(self, member, args);
}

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
    if (kind == MemberKind::PropertyGet && equalsIgnoreCase(member, "DBConnect"))
        return self.DBConnect() != nullptr; // whether a connection is held
    badArgument(member, "没有这个成员");
}

template <class R>
Variant callRecord(void* instance, std::string_view member, MemberKind kind,
                   const std::vector<Variant>& args) {
    auto& record = *static_cast<R*>(instance);
    for (const auto& p : RecordTraits<R>::properties) {
        if (!p.member || !equalsIgnoreCase(p.name, member))
            continue;
        if (kind == MemberKind::PropertyGet && args.empty())
            return (record.*(p.member)).str();
        if (kind == MemberKind::PropertyLet && args.size() == 1) {
            record.*(p.member) = detail::fromVariant<std::string>(args[0], member);
            return std::monostate{};
        }
    }
    badArgument(member, "没有这个属性");
}

template <class T> std::shared_ptr<void> construct() {
    return std::make_shared<T>();
}

MemberDescription method(std::string name, std::string signature = {}) {
    return {std::move(name), MemberKind::Method, std::move(signature)};
}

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

std::vector<ClassDescription> buildTypeLibrary() {
    std::vector<ClassDescription> classes;

    using CI = ClassIdentity<ConnectDBObject>;
    auto connect = describe<ConnectDBObject>(CI::name, CI::classId, CI::interfaceId);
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
    auto signatureOf = [](std::string_view name) {
        auto found = facadeMembers().find(nameKey(name));
        return found == facadeMembers().end() ? std::string("(not built)") : found->second.signature;
    };
#define TAVIK_FACADE_PROPERTY(name)                                                                          \
    facade.members.push_back({#name, MemberKind::PropertyGet, "() -> record set"});                          \
    facade.members.push_back({#name, MemberKind::PropertySet, "(record set)"});
#define TAVIK_FACADE_MEMBER(name, area) facade.members.push_back(method(#name, signatureOf(#name)));
#define TAVIK_FACADE_METHOD(name) facade.members.push_back(method(#name, "(Text SqlStr)"));
#include "facade/FacadeInterface.def"
#undef TAVIK_FACADE_PROPERTY
#undef TAVIK_FACADE_MEMBER
#undef TAVIK_FACADE_METHOD
    facade.call = &callFacade;
    classes.push_back(std::move(facade));

#define TAVIK_RECORD_BEGIN(C, lib, clsid, iid)                                                               \
    {                                                                                                        \
        auto record = describe<C##Record>(lib, clsid, iid);                                                  \
        record.call = &callRecord<C##Record>;
#define TAVIK_PROPERTY(C, P)                                                                                 \
    record.members.push_back({#P, MemberKind::PropertyLet, "(variant)"});                                    \
    record.members.push_back({#P, MemberKind::PropertySet, "(variant)"});                                    \
    record.members.push_back({#P, MemberKind::PropertyGet, "() -> variant"});
#define TAVIK_PROPERTY_NO_SET(C, P)                                                                          \
    record.members.push_back({#P, MemberKind::PropertyLet, "(variant)"});                                    \
    record.members.push_back({#P, MemberKind::PropertyGet, "() -> variant"});
#define TAVIK_OBJECT_PROPERTY(C, P)                                                                          \
    record.members.push_back({#P, MemberKind::PropertySet, "(_" #C ")"});                                    \
    record.members.push_back({#P, MemberKind::PropertyGet, "() -> _" #C});
#define TAVIK_RECORD_END(C)                                                                                  \
    classes.push_back(std::move(record));                                                                    \
    }
#include "records/RecordClasses.def"
#undef TAVIK_RECORD_BEGIN
#undef TAVIK_PROPERTY
#undef TAVIK_PROPERTY_NO_SET
#undef TAVIK_OBJECT_PROPERTY
#undef TAVIK_RECORD_END
    return classes;
}

} // namespace

std::vector<std::string> declaredFacadeMembers() {
    return {
#define TAVIK_MEMBER(name, result, parameters) #name,
#define TAVIK_EXTENSION(name, result, parameters)
#include "facade/AllFacadeMembers.inc"
#undef TAVIK_MEMBER
#undef TAVIK_EXTENSION
    };
}

const std::vector<ClassDescription>& typeLibrary() {
    static const std::vector<ClassDescription> classes = buildTypeLibrary();
    return classes;
}

const ClassDescription* findClass(std::string_view classIdOrName) {
    for (const auto& c : typeLibrary())
        if (equalsIgnoreCase(c.classId, classIdOrName) || equalsIgnoreCase(c.name, classIdOrName))
            return &c;
    return nullptr;
}

Variant invoke(const Object& target, std::string_view member, const std::vector<Variant>& arguments,
               MemberKind kind) {
    if (!target || !target.type || !target.type->call)
        badArgument(member, "对象为空");
    return target.type->call(target.instance.get(), member, kind, arguments);
}

} // namespace tavik::registry
