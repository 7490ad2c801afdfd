/*
 * Loads the built module once with dlopen and drives its four exported entry points against a
 * fresh registry in each test. Registration and unregistration are checked key by key against the
 * kClasses table. Damaged or unwritable stores are checked to leave their files as they were. The
 * class factories are checked for object creation, for refusing aggregation and for what
 * DllCanUnloadNow reports. A second group loads private copies of the module from temporary
 * folders so that its start-up language choice runs afresh. The last test sets the history
 * control's properties through its dispatch interface and round-trips them through IPersistFile.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "module/entrypoints.h"
#include "module/moduleids.h"
#include "modulefiles.h"
#include "platform/automation/classfactoryinterface.h"
#include "platform/automation/dispatchdriver.h"
#include "platform/automation/persistfile.h"
#include "platform/framework/propertypageinterfaces.h"
#include "platform/registry/regkey.h"

namespace {

// The module, loaded once through its entry points as a host loads it.
struct LoadedModule {
    // Stays null when dlopen fails; the fixture's SetUp asserts on it and prints dlerror's text.
    void* handle = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;

    // Each entry point is looked up by its exported name, and a name that is not found leaves its
    // pointer null.
    LoadedModule()
    {
        // RTLD_NOW resolves every undefined symbol at load time, so an unresolved dependency shows
        // up here as a null handle rather than at the first call into the module.
        handle = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
        unregisterServer = reinterpret_cast<DllUnregisterServerFn>(dlsym(handle, "DllUnregisterServer"));
        getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    }
};

// A function-local static, so the module is loaded on the first call and shared by every test in
// the process. It is never closed, so whatever the module keeps between calls, such as what
// DllCanUnloadNow reports, carries over from one test into the next.
const LoadedModule& module()
{
    static const LoadedModule m;
    return m;
}

// Returns "<missing>" when the key cannot be opened or the value cannot be read, so a failed
// comparison prints a readable marker. The empty default name is used for the key's own value,
// which the type-name checks compare.
std::string stringValue(RegRoot root, const std::string& path, const std::string& name = "")
{
    RegKey key;
    std::string value;
    if (key.open(root, path) != ERROR_SUCCESS || key.queryString(name, &value) != ERROR_SUCCESS) return "<missing>";
    return value;
}

bool keyExists(RegRoot root, const std::string& path)
{
    RegKey key;
    return key.open(root, path) == ERROR_SUCCESS;
}

// Machine-store key where registration writes the history control's CLSID as the value "History".
const char* kSpecialControls = "Software\\Brantel\\Tarox\\TaroxPro\\SpecialControls";

// One row for each class the module registers. Only control rows get Control, MiscStatus and
// TypeLib keys, and they are created for IDispatch; the other rows are property pages, created for
// IPropertyPage.
struct ClassRow {
    CLSID clsid;
    const char* progId;
    const char* typeName;
    bool control;
};

// Seven rows: two controls followed by five property pages.
const ClassRow kClasses[] = {
    {moduleids::CLSID_TaroxHis, "Tarox.HistoryCtrl.1", "Tarox History Control", true},
    {moduleids::CLSID_TaroxAlarmList, "Tarox.AlarmListCtrl.1", "Tarox AlarmList Control", true},
    {moduleids::CLSID_TaroxHisPropPage, "Tarox.HistoryPropPage.1", "Tarox History Property Page", false},
    {moduleids::CLSID_PpGeneral, "TaroxHis.CPpGeneral", "Tarox History Property Page General", false},
    {moduleids::CLSID_PpStrips, "TaroxHis.CPpStrips", "Tarox History Property Page Strips", false},
    {moduleids::CLSID_TaroxAlarmListPropPageGeneral, "Tarox.AlarmListPropPageGeneral.1",
     "Tarox AlarmList General Property Page", false},
    {moduleids::CLSID_TaroxAlarmListPropPageDisplay, "Tarox.AlarmListPropPageDisplay.1",
     "Tarox AlarmList Display Property Page", false},
};

// gtest constructs the members before SetUp runs, so each test gets its own FreshRegistry.
// hisClsid is the history control's CLSID in text form, as the registry stores it.
class ModuleTest : public ::testing::Test {
protected:
    // A module that failed to load ends every test here, with the loader's message attached.
    void SetUp() override { ASSERT_TRUE(module().handle) << dlerror(); }
    FreshRegistry reg;
    const std::string hisClsid = guidToString(moduleids::CLSID_TaroxHis);
};

}  // namespace

TEST_F(ModuleTest, RegistersEveryClassTheTypeLibraryAndTheSpecialControl)
{
    ASSERT_EQ(module().registerServer(), S_OK);
    // fs::canonical resolves symbolic links and relative parts, so the stored InprocServer32 path
    // matches however it was spelled. It throws for a path that does not exist, so a "<missing>"
    // value ends the test with an exception rather than a mismatch.
    const std::string path = fs::canonical(kModule).string();
    for (const auto& c : kClasses) {
        const std::string key = "CLSID\\" + guidToString(c.clsid);
        EXPECT_EQ(stringValue(RegRoot::ClassesRoot, key), c.typeName);
        EXPECT_EQ(fs::canonical(stringValue(RegRoot::ClassesRoot, key + "\\InprocServer32")).string(), path);
        EXPECT_EQ(stringValue(RegRoot::ClassesRoot, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_EQ(stringValue(RegRoot::ClassesRoot, std::string(c.progId) + "\\CLSID"), guidToString(c.clsid));
        // The Control key must exist exactly for the control rows; the streamed progId names the
        // row that failed.
        EXPECT_EQ(keyExists(RegRoot::ClassesRoot, key + "\\Control"), c.control) << c.progId;
        if (c.control) {
            EXPECT_EQ(stringValue(RegRoot::ClassesRoot, key + "\\MiscStatus\\1"), "131473");
            EXPECT_EQ(stringValue(RegRoot::ClassesRoot, key + "\\TypeLib"), guidToString(moduleids::LIBID_TAROXHISLib));
        }
    }
    // Only the ending of the ToolboxBitmap32 value is checked.
    EXPECT_TRUE(stringValue(RegRoot::ClassesRoot, "CLSID\\" + hisClsid + "\\ToolboxBitmap32").ends_with(", 1"));
    // The type library is registered under version key "1.c", locale key 0 and the linux64
    // platform key.
    EXPECT_TRUE(keyExists(RegRoot::ClassesRoot,
                          "TypeLib\\" + guidToString(moduleids::LIBID_TAROXHISLib) + "\\1.c\\0\\linux64"));

    // The special control value is a string with its terminating zero.
    RegKey special;
    // The LocalMachine store is kept apart from the classes store, so the two can fail
    // independently (see the damaged-store tests).
    ASSERT_EQ(special.open(RegRoot::LocalMachine, kSpecialControls), ERROR_SUCCESS);
    RegType type = REG_NONE;
    std::vector<std::uint8_t> data;
    ASSERT_EQ(special.queryValue("History", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Two bytes per character, terminating zero included: a braced GUID string of 38 characters
    // gives 78 bytes.
    EXPECT_EQ(data.size(), (hisClsid.size() + 1) * 2);
    EXPECT_EQ(stringValue(RegRoot::LocalMachine, kSpecialControls, "History"), hisClsid);
}

TEST_F(ModuleTest, UnregisterRemovesWhatRegisterWrote)
{
    ASSERT_EQ(module().registerServer(), S_OK);
    ASSERT_EQ(module().unregisterServer(), S_OK);
    for (const auto& c : kClasses) {
        EXPECT_FALSE(keyExists(RegRoot::ClassesRoot, "CLSID\\" + guidToString(c.clsid))) << c.progId;
        EXPECT_FALSE(keyExists(RegRoot::ClassesRoot, c.progId)) << c.progId;
    }
    EXPECT_FALSE(keyExists(RegRoot::ClassesRoot, "TypeLib\\" + guidToString(moduleids::LIBID_TAROXHISLib)));
    EXPECT_EQ(stringValue(RegRoot::LocalMachine, kSpecialControls, "History"), "<missing>");
    // Unregistration removes only the History value; the SpecialControls key itself stays.
    EXPECT_TRUE(keyExists(RegRoot::LocalMachine, kSpecialControls)) << "only the value goes";
    // Nothing registered: the type library cannot be unregistered.
    EXPECT_EQ(module().unregisterServer(), SELFREG_E_TYPELIB);
}

// Unregistration must leave the History value alone when it holds a CLSID other than the history
// control's own.
TEST_F(ModuleTest, HistoryValueOfAnotherClassSurvivesUnregistration)
{
    ASSERT_EQ(module().registerServer(), S_OK);
    const std::string other = "{11111111-2222-3333-4444-555555555555}";
    RegKey special;
    ASSERT_EQ(special.open(RegRoot::LocalMachine, kSpecialControls), ERROR_SUCCESS);
    ASSERT_EQ(special.setString("History", other), ERROR_SUCCESS);
    ASSERT_EQ(module().unregisterServer(), S_OK);
    EXPECT_EQ(stringValue(RegRoot::LocalMachine, kSpecialControls, "History"), other);
}

TEST_F(ModuleTest, DamagedClassesStoreFailsRegistrationAndWritesNothing)
{
    // A header followed by an unclosed key bracket and a value with no data after the equals sign,
    // so the classes store cannot be parsed.
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\CLSID\n\"x\"=\n";
    writeFile(reg.file("HKEY_CLASSES_ROOT"), damaged);
    // Registration fails with SELFREG_E_TYPELIB. The classes file must stay byte for byte as
    // written, and the machine-store file must never be created, so the failure has to come before
    // any write.
    EXPECT_EQ(module().registerServer(), SELFREG_E_TYPELIB);
    EXPECT_EQ(readFile(reg.file("HKEY_CLASSES_ROOT")), damaged);
    EXPECT_FALSE(fs::exists(reg.file("HKEY_LOCAL_MACHINE")));
}

TEST_F(ModuleTest, UnwritableRegistryFailsRegistrationAndWritesNothing)
{
    // The registry folder's place is taken by a file, so nothing can be saved.
    const fs::path blocked = reg.path() / "blocked";
    // An empty file takes the place of the registry folder. Both the environment variable and the
    // in-process folder setting point at it, so either route finds a file where a folder should
    // be.
    writeFile(blocked, "");
    setenv("TAROX_REGISTRY_DIR", blocked.c_str(), 1);
    registry::setFolder(blocked);
    EXPECT_EQ(module().registerServer(), SELFREG_E_TYPELIB);
    EXPECT_EQ(readFile(blocked), "");
}

TEST_F(ModuleTest, DamagedMachineStoreStillRegistersTheClasses)
{
    // Only the machine store is damaged. Registration still succeeds and writes the classes, but
    // it leaves the damaged machine file untouched.
    const std::string damaged = "not a registry file\n";
    writeFile(reg.file("HKEY_LOCAL_MACHINE"), damaged);
    EXPECT_EQ(module().registerServer(), S_OK);
    EXPECT_EQ(stringValue(RegRoot::ClassesRoot, "CLSID\\" + hisClsid), "Tarox History Control");
    EXPECT_EQ(readFile(reg.file("HKEY_LOCAL_MACHINE")), damaged);
}

// The first check expects S_OK, so the earlier tests in this process must have released every
// object, factory and lock they held.
TEST_F(ModuleTest, ClassObjectsForEveryClassAndUnloadState)
{
    EXPECT_EQ(module().canUnloadNow(), S_OK);
    for (const auto& c : kClasses) {
        IClassFactory* factory = nullptr;
        ASSERT_EQ(module().getClassObject(c.clsid, IClassFactory::iid, reinterpret_cast<void**>(&factory)), S_OK)
            << c.progId;
        EXPECT_EQ(module().canUnloadNow(), S_FALSE) << "a held factory keeps the module";
        // Controls are automation objects; pages are made for a property frame.
        const IID& iid = c.control ? IDispatch::iid : IPropertyPage::iid;
        IUnknown* object = nullptr;
        const HRESULT created = factory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(&object));
        ASSERT_EQ(created, S_OK) << c.progId;
        void* aggregated = nullptr;
        // Passing the factory as the outer unknown asks for aggregation, which every class must
        // refuse with CLASS_E_NOAGGREGATION.
        EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IUnknown::iid, &aggregated),
                  CLASS_E_NOAGGREGATION);
        // The lock is taken before the factory and the object are released, so the module stays
        // pinned through each step that follows. Only after the unlock may it report S_OK, and
        // each pass of the loop then starts from an unloadable module.
        ASSERT_EQ(factory->LockServer(true), S_OK);
        factory->Release();
        EXPECT_EQ(module().canUnloadNow(), S_FALSE) << "a live object and a lock keep the module";
        object->Release();
        EXPECT_EQ(module().canUnloadNow(), S_FALSE) << "a lock keeps the module";
        ASSERT_EQ(factory->LockServer(false), S_OK);
        EXPECT_EQ(module().canUnloadNow(), S_OK);
    }
    void* none = nullptr;
    // The type library's identifier names no class, so it has no class object.
    EXPECT_EQ(module().getClassObject(moduleids::LIBID_TAROXHISLib, IClassFactory::iid, &none),
              CLASS_E_CLASSNOTAVAILABLE);
}

namespace {

// Loads a private copy of the module from a folder of its own, so it starts
// afresh and searches that folder for its satellites.
HRESULT registerCopy(const fs::path& folder)
{
    // fs::copy_file throws if the file already exists, so each call needs its own empty folder;
    // the start-up test gives every case a new QTemporaryDir.
    const fs::path copy = folder / "libtaroxhis.so";
    fs::copy_file(kModule, copy);
    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return E_FAIL;
    const auto registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
    // E_FAIL stands for a failed load or lookup, which is kept apart from any result the module
    // itself returns.
    return registerServer ? registerServer() : E_FAIL;
}

// One start-up case: the user's locale and the registry setting in place when the copy loads, and
// the type name that registration must then write.
struct LanguageAtStart {
    const char* what;
    const char* lang;        // the user's locale
    bool configureAlt;       // "Language" = 0x0C09 as a double word
    bool configureAsString;  // "Language" = "3081" as a string, which does not count
    const char* typeName;    // the history control's registered type name
};

}  // namespace

// Each case builds its own registry and folder. The alt satellite is copied in under the name
// carrying 0C09, the same number the configured double word holds.
TEST(ModuleStart, TypeNamesComeFromTheSelectedLanguage)
{
    // The first case relies on the locale alone. The second case configures the double word, which
    // wins over a German locale. In the third case the string value does not count, so the German
    // locale keeps the built-in names.
    const LanguageAtStart cases[] = {
        {"user locale finds the satellite", "en_AU.UTF-8", false, false, "Tarox History Control (alt)"},
        {"configured language wins", "de_DE.UTF-8", true, false, "Tarox History Control (alt)"},
        {"string value ignored, german built in", "de_CH.UTF-8", false, true, "Tarox History Control"},
    };
    for (const auto& c : cases) {
        FreshRegistry reg;
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        fs::copy_file(kAltSatellite, folder / "libtaroxhis0C09.loc");
        RegKey key;
        // The registry is fresh in every case, so the Language value's key has to be created
        // first.
        ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Brantel\\Tarox"), ERROR_SUCCESS);
        if (c.configureAlt) key.setDword("Language", 0x0C09);
        if (c.configureAsString) key.setString("Language", "3081");
        // LANG is set before the copy loads because the language is chosen when the module starts.
        // Afterwards it is set to en_US.UTF-8, so the next case does not inherit this one.
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(registerCopy(folder), S_OK) << c.what;
        setenv("LANG", "en_US.UTF-8", 1);
        // Whichever language the copy chose shows in the type name it wrote to the classes store.
        EXPECT_EQ(stringValue(RegRoot::ClassesRoot, "CLSID\\" + guidToString(moduleids::CLSID_TaroxHis)), c.typeName)
            << c.what;
    }
}

TEST_F(ModuleTest, HistoryControlSavesAndLoadsItsPropertiesThroughAFile)
{
    IClassFactory* factory = nullptr;
    ASSERT_EQ(module().getClassObject(moduleids::CLSID_TaroxHis, IClassFactory::iid, reinterpret_cast<void**>(&factory)),
              S_OK);
    IDispatch* raw = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IDispatch::iid, reinterpret_cast<void**>(&raw)), S_OK);
    factory->Release();
    const auto control = ComPtr<IDispatch>::adopt(raw);
    auto persist = control.as<IPersistFile>();
    ASSERT_TRUE(persist);
    CLSID clsid;
    ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, moduleids::CLSID_TaroxHis);

    DispatchDriver driver(control);
    driver.putProperty(driver.idOfName(u"StripCount"), Variant(std::int32_t{3}));
    // StripLabel is an indexed property: the 16-bit index 2 goes in as its argument.
    driver.putProperty(driver.idOfName(u"StripLabel"), Variant(u"Druck"), {Variant(std::int16_t{2})});
    // IsDirty answers S_OK while unsaved changes exist and S_FALSE once they are saved.
    EXPECT_EQ(persist->IsDirty(), S_OK);

    QTemporaryDir dir;
    const std::u16string file = dir.filePath("history.props").toStdU16String();
    ASSERT_EQ(persist->Save(file.c_str(), true), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);

    // StripCount is changed after the save, so only a real Load can bring back 3.
    driver.putProperty(driver.idOfName(u"StripCount"), Variant(std::int32_t{1}));
    ASSERT_EQ(persist->Load(file.c_str(), 0), S_OK);
    EXPECT_EQ(driver.getProperty(driver.idOfName(u"StripCount")), Variant(std::int32_t{3}));
    EXPECT_EQ(driver.getProperty(driver.idOfName(u"StripLabel"), {Variant(std::int16_t{2})}), Variant(u"Druck"));

    // Text that is not valid JSON and a file that does not exist must both fail to load; only
    // failure is checked, not the exact code.
    writeFile(dir.filePath("broken.props").toStdString(), "{ not json");
    EXPECT_TRUE(FAILED(persist->Load(dir.filePath("broken.props").toStdU16String().c_str(), 0)));
    EXPECT_TRUE(FAILED(persist->Load(dir.filePath("missing.props").toStdU16String().c_str(), 0)));
}
