/*
 * Checks the description of the library's classes and the registry file that decides whether they
 * can be created. The first tests compare typeLibrary() and findClass() with the lists in
 * InterfaceExpectations.inc, where order matters as well as content. The RegistryTest cases then
 * register and unregister through DllRegisterServer and DllUnregisterServer, create objects by
 * type or class identifier, and call their members by name through invoke. A class has to be
 * registered before create or createObject will make it.
 */
#include "db/DbError.h"
#include "facade/eTavecDBCall.h"
#include "facade/mPower.h"
#include "registry/ClassFactory.h"
#include "registry/Dispatch.h"
#include "registry/TypeLibrary.h"
#include "support/TestDatabase.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace tavik::registry {
namespace {

#include "InterfaceExpectations.inc"

// The position in the list is part of what is checked, so a class added in the middle shifts every
// later one and fails here.
TEST(TypeLibraryTest, ClassesComeInInterfaceOrder) {
    const auto& classes = typeLibrary();
    ASSERT_EQ(classes.size(), std::size(ExpectedClasses));
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(classes[i].name, ExpectedClasses[i]) << "class " << i;
        EXPECT_EQ(classes[i].interfaceName, "_" + classes[i].name);
    }
    std::set<std::string> ids;
    for (const auto& c : classes) {
        ids.insert(c.classId);
        ids.insert(c.interfaceId);
    }
    // Each class puts two identifiers into the set. A repeat, even between a class identifier and
    // an interface identifier, makes the set smaller than twice the class count.
    EXPECT_EQ(ids.size(), 2 * classes.size()) << "identifiers must be unique";
}

TEST(TypeLibraryTest, RecordClassesHaveTheirPropertiesAndMembers) {
    int totalProperties = 0, totalMembers = 0;
    for (const auto& shape : ExpectedRecords) {
        const ClassDescription* c = findClass(shape.name);
        ASSERT_NE(c, nullptr) << shape.name;
        // A property appears in members once for each of its accessors. The set folds these into
        // one name, so its size counts properties while members.size() counts accessors.
        std::set<std::string> properties;
        for (const auto& m : c->members)
            properties.insert(m.name);
        EXPECT_EQ(static_cast<int>(properties.size()), shape.properties) << shape.name;
        EXPECT_EQ(static_cast<int>(c->members.size()), shape.members) << shape.name;
        totalProperties += shape.properties;
        totalMembers += static_cast<int>(c->members.size());
    }
    // Totals over all expected record classes; a change to any one shape in the expectations must
    // be carried into these two figures.
    EXPECT_EQ(totalProperties, 701);
    EXPECT_EQ(totalMembers, 2093);
}

TEST(TypeLibraryTest, PropertiesContributeLetSetGetInOrder) {
    const auto& members = findClass("Customer")->members;
    ASSERT_GE(members.size(), 3u);
    EXPECT_EQ(members[0].name, "LXR");
    EXPECT_EQ(members[0].kind, MemberKind::PropertyLet);
    EXPECT_EQ(members[1].kind, MemberKind::PropertySet);
    EXPECT_EQ(members[2].kind, MemberKind::PropertyGet);
    // the last nine properties of Customer have no set
    EXPECT_EQ(members[members.size() - 2].name, "ID");
    EXPECT_EQ(members[members.size() - 2].kind, MemberKind::PropertyLet);
    EXPECT_EQ(members.back().kind, MemberKind::PropertyGet);

    // KSF's object property: a set and a get between ChiDao's get and KC's let
    const auto& ksf = findClass("ksf")->members;
    // The search stops at the first member of that name. Finding a set there shows that no let
    // comes before it, and the neighbours on both sides fix its place.
    auto at = std::find_if(ksf.begin(), ksf.end(), [](const auto& m) { return m.name == "KSF"; });
    ASSERT_NE(at, ksf.end());
    EXPECT_EQ(at->kind, MemberKind::PropertySet);
    EXPECT_EQ((at - 1)->name, "ChiDao");
    EXPECT_EQ((at + 1)->kind, MemberKind::PropertyGet);
    EXPECT_EQ((at + 2)->name, "KC");
}

TEST(TypeLibraryTest, FacadeMembersComeInInterfaceOrder) {
    const auto& members = findClass("eTavecDBCall")->members;
    // The three extra members are the get and set of SqlResultRs at the front and ExecuteSql at
    // the end. That is why the expected name i is compared with member i + 2.
    ASSERT_EQ(members.size(), std::size(ExpectedFacadeMembers) + 3);
    EXPECT_EQ(members[0].name, "SqlResultRs");
    EXPECT_EQ(members[0].kind, MemberKind::PropertyGet);
    EXPECT_EQ(members[1].kind, MemberKind::PropertySet);
    for (std::size_t i = 0; i < std::size(ExpectedFacadeMembers); ++i)
        EXPECT_EQ(members[i + 2].name, ExpectedFacadeMembers[i]) << "slot " << i;
    EXPECT_EQ(members.back().name, "ExecuteSql");
}

TEST(TypeLibraryTest, EveryInterfaceMemberIsBuiltAndNothingElseClaimsASlot) {
    // Multisets keep repeats, so a name declared twice shows up as a count of 2 where a plain set
    // would hide it.
    std::multiset<std::string> interface(std::begin(ExpectedFacadeMembers), std::end(ExpectedFacadeMembers));
    const auto declared = declaredFacadeMembers();
    std::multiset<std::string> built(declared.begin(), declared.end());
    // The two loops check opposite directions: the first finds expected members that are not
    // declared, the second finds declared ones with no expected slot.
    for (const auto& name : interface)
        EXPECT_EQ(built.count(name), 1u) << name << " is not declared exactly once";
    for (const auto& name : built)
        EXPECT_EQ(interface.count(name), 1u) << name << " is declared as an interface member but has no slot";
    for (const auto& m : findClass("eTavecDBCall")->members)
        EXPECT_NE(m.signature, "(not built)") << m.name;
}

TEST(TypeLibraryTest, NamesAreFoundWithoutRegardToCase) {
    // Compares the pointers, so both spellings must lead to the same description object, not just
    // to equal ones.
    EXPECT_EQ(findClass("rshop"), findClass("RShop"));
    EXPECT_EQ(findClass("fac")->name, "Fac");
    // findClass accepts a class identifier as well as a name. An unknown name gives a null
    // pointer, so the result needs a check before use.
    EXPECT_EQ(findClass(findClass("Cus")->classId)->name, "Cus");
    EXPECT_EQ(findClass("NoSuchClass"), nullptr);
}

// Gives each test its own registry file next to its test database, through the TAVIK_REGISTRY
// variable.
class RegistryTest : public test::TestDatabase {
protected:
    void SetUp() override {
        // The base SetUp comes first because path() is needed to place the registry file.
        TestDatabase::SetUp();
        registry_ = std::filesystem::path(path()).parent_path() / "registry";
        setenv("TAVIK_REGISTRY", registry_.c_str(), 1);
    }
    void TearDown() override {
        // The variable belongs to the whole process, so it is removed here; otherwise later tests
        // would look for a registry in this test's folder.
        unsetenv("TAVIK_REGISTRY");
        TestDatabase::TearDown();
    }
    std::filesystem::path registry_;
};

TEST_F(RegistryTest, UnregisteredClassesCannotBeCreated) {
    // Two failures are kept apart: a class the library knows but that is not registered gives
    // NotRegistered, while an identifier it does not know gives std::invalid_argument.
    EXPECT_THROW(create<eTavecDBCall>(), NotRegistered);
    EXPECT_THROW(createObject(findClass("Cus")->classId), NotRegistered);
    EXPECT_THROW(createObject("{00000000-0000-0000-0000-000000000000}"), std::invalid_argument);

    ASSERT_TRUE(DllRegisterServer());
    EXPECT_NE(create<mPower>(), nullptr);
    EXPECT_NE(create<eTavecDBCall>(), nullptr);
    EXPECT_NE(create<Cus>(), nullptr);

    ASSERT_TRUE(DllUnregisterServer());
    EXPECT_THROW(create<mPower>(), NotRegistered);
}

// The program started from the build without ./run.sh finds nothing
// registered: the failure its login shows says which command registers
// the components.
TEST_F(RegistryTest, AClassNotRegisteredSaysHowToRegisterIt) {
    try {
        create<mPower>();
        ADD_FAILURE() << "created unregistered";
    } catch (const NotRegistered& error) {
        EXPECT_STREQ(error.what(), "无法创建部件：mPower 未注册，请先运行 build/tools/tavik-register "
                                   "注册部件，或用 ./run.sh 启动程序");
    }
}

TEST_F(RegistryTest, RegisteringKeepsOtherLibrariesEntries) {
    {
        // The inner block closes the stream, so the foreign entry is on disk before registration
        // reads the file.
        std::ofstream other(registry_);
        other << "{11111111-2222-3333-4444-555555555555}\tOther\t\t/usr/lib/libother.so\n";
    }
    ASSERT_TRUE(DllRegisterServer());
    ASSERT_TRUE(DllRegisterServer()); // twice: no duplicates
    const std::string text = test::readTextFile(registry_.string());
    EXPECT_NE(text.find("Other"), std::string::npos);
    // The first and last occurrence are at the same position, so registering twice did not write
    // the entry twice.
    EXPECT_EQ(text.find(findClass("Cus")->classId), text.rfind(findClass("Cus")->classId));
    ASSERT_TRUE(DllUnregisterServer());
    // Unregistering removes this library's entries and leaves the foreign one.
    EXPECT_TRUE(isRegistered("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_FALSE(isRegistered(findClass("Cus")->classId));
}

TEST_F(RegistryTest, MembersCanBeCalledByName) {
    ASSERT_TRUE(DllRegisterServer());
    Object facade = createObject(findClass("eTavecDBCall")->classId);
    // Member names are matched without regard to case, and the row count of the call comes back as
    // a 64-bit integer inside the Variant.
    EXPECT_EQ(std::get<std::int64_t>(invoke(facade, "addrshop", {"总店", "路", "1", "", "", "", "", ""})), 1);

    Variant result = invoke(facade, "RSHOPSEARCH");
    // A reference into result, which therefore has to stay alive as long as outlets and outlet are
    // used.
    const auto& outlets = std::get<Collection>(result);
    ASSERT_TRUE(outlets.items);
    ASSERT_EQ(outlets.items->size(), 1u);
    const Object& outlet = outlets.items->front();
    EXPECT_EQ(outlet.type->name, "RShop");
    EXPECT_EQ(std::get<std::string>(invoke(outlet, "rshopname", {}, MemberKind::PropertyGet)), "总店");
    invoke(outlet, "Phone", {"110"}, MemberKind::PropertyLet);
    // The let made by name is visible through the typed pointer, so both reach the same record.
    EXPECT_EQ(outlet.as<Rshop>()->Phone, "110");

    // IDs given as text are read as whole numbers, nothing else
    const std::string id = outlet.as<Rshop>()->ID;
    EXPECT_EQ(std::get<Collection>(invoke(facade, "RShopSearchByID", {id})).items->size(), 1u);
    EXPECT_THROW(invoke(facade, "RShopSearchByID", {"1 or 1=1"}), db::DbError);
    // RShopSearch takes no argument; a surplus one is refused with DbError, as is the unknown
    // member name below.
    EXPECT_THROW(invoke(facade, "RShopSearch", {"extra"}), db::DbError);
    EXPECT_THROW(invoke(facade, "NoSuchMember"), db::DbError);

    Object power = createObject(findClass("mPower")->classId);
    EXPECT_FALSE(std::get<bool>(invoke(power, "TestPower", {std::int64_t{0}})));
}

TEST_F(RegistryTest, WritesThroughANewFileBesideItAndNeverThroughALink) {
    // If registration wrote through either link, the text of this file would change.
    const auto victim = registry_.parent_path() / "victim";
    std::ofstream(victim) << "victim\n";
    // Links planted under the old temporary name and under the registry's own.
    std::filesystem::create_symlink(victim, registry_.string() + ".tmp");
    std::filesystem::create_symlink(victim, registry_);
    ASSERT_TRUE(DllRegisterServer());
    EXPECT_EQ(test::readTextFile(victim.string()), "victim\n");
    // symlink_status does not follow links, so this shows that the link at the registry path was
    // replaced by a real file. A plain status call would also accept a link to the victim.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(registry_)));
    EXPECT_NE(test::readTextFile(registry_.string()).find(findClass("Cus")->classId), std::string::npos);
    // The planted registry.tmp link is exempt; any other name starting with "registry." would be a
    // leftover of the write.
    for (const auto& entry : std::filesystem::directory_iterator(registry_.parent_path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("registry.") &&
                     entry.path().filename() != "registry.tmp")
            << "a temporary file left behind: " << entry.path();
}

TEST_F(RegistryTest, TheRegistryIsReadOncePerProcess) {
    ASSERT_TRUE(DllRegisterServer());
    EXPECT_NE(create<eTavecDBCall>(), nullptr);
    // Another process empties the registry: this one goes on as it read it.
    std::ofstream(registry_, std::ios::trunc).close();
    EXPECT_NE(create<eTavecDBCall>(), nullptr);
    EXPECT_NE(create<Cus>(), nullptr);
    // What this process changes itself it knows at once.
    ASSERT_TRUE(DllUnregisterServer());
    EXPECT_THROW(create<eTavecDBCall>(), NotRegistered);
}

TEST(RegistryPath, HasNoSharedFallbackFolder) {
    // Clears the three variables that could steer the path, remembering those that were set. They
    // are restored straight after the call and before the first ASSERT, since a failed ASSERT
    // leaves the test and would lose them for later tests.
    std::map<std::string, std::string> saved;
    for (const char* name : {"TAVIK_REGISTRY", "XDG_CONFIG_HOME", "HOME"}) {
        if (const char* value = std::getenv(name))
            saved[name] = value;
        unsetenv(name);
    }
    const std::string path = registryPath();
    for (const auto& [name, value] : saved)
        setenv(name.c_str(), value.c_str(), 1);
    // The user's own home folder, from the user database.
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(path, (std::filesystem::path(user->pw_dir) / ".config" / "TavikDll" / "registry").string());
    // Without the variables the path must not fall back to the temporary folder.
    EXPECT_FALSE(path.starts_with(std::filesystem::temp_directory_path().string()));
}

TEST_F(RegistryTest, ReaderOfAnUnconnectedFacadeGivesNoCollection) {
    ASSERT_TRUE(DllRegisterServer());
    useMissingDatabase();
    Object facade = createObject(findClass("eTavecDBCall")->classId);
    // Without a database the reader does not throw: it returns a Collection whose items pointer is
    // null, which callers must tell apart from an empty list.
    EXPECT_FALSE(std::get<Collection>(invoke(facade, "RShopSearch")).items);
}

} // namespace
} // namespace tavik::registry
