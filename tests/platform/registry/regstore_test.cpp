/*
 * Exercises the file-backed registry through RegKey, RegTransaction and the registry:: functions,
 * using the fixture's folder(), fileOf(), readFile() and writeFile(). Each root lives in its own
 * .reg text file, written in sorted order on the first change and read again when the file changes
 * on disk. Files that are damaged, oversized or not regular files are refused with ERROR_BADDB and
 * left as they are. Writers in several threads and a forked process keep each other's values.
 * Transactions hold writes in memory until the outermost commit, which then saves every touched
 * root or none of them.
 */
#include "registrytest.h"

#include "platform/registry/regkey.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every file the store writes starts with this header, so expected contents and hand-made files
// are built on it.
const std::string header = "Windows Registry Editor Version 5.00\n\n";

// Opens the key in a fresh RegKey and reads one DWORD; a failed open or query becomes nullopt, so
// a missing value just fails the EXPECT_EQ against a number.
std::optional<uint32_t> dwordAt(RegRoot root, const std::string& path, const std::string& name)
{
    RegKey key;
    uint32_t value = 0;
    if (key.open(root, path) != ERROR_SUCCESS || key.queryDword(name, &value) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// Writes count values into the one shared key, named prefix plus index and holding that index;
// e.g. prefix main with count 40 gives main0 = 0 through main39 = 39. It stops with false at the
// first failing call, so a forked child can report the failure in its exit code.
bool writeDwords(const std::string& prefix, int count)
{
    RegKey key;
    if (key.create(RegRoot::CurrentUser, "Software\\Shared") != ERROR_SUCCESS)
        return false;
    for (int i = 0; i < count; ++i) {
        if (key.setDword(prefix + std::to_string(i), uint32_t(i)) != ERROR_SUCCESS)
            return false;
    }
    return true;
}

} // namespace

using RegStoreTest = RegistryTest;

// A root's file and its folder, even two levels deep, come only from a write. Each key block lists
// every ancestor and ends in a blank line.
TEST_F(RegStoreTest, EachRootIsOneSortedFileMadeOnFirstWrite)
{
    const fs::path nested = folder() / "new" / "registry";
    registry::setFolder(nested);
    // A read of a root with no file answers ERROR_FILE_NOT_FOUND and must not create the folder as
    // a side effect.
    EXPECT_EQ(RegKey().open(RegRoot::CurrentUser, "Software"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(nested)) << "reading makes no folder";

    RegKey key;
    ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software\\Brantel\\b"), ERROR_SUCCESS);
    ASSERT_EQ(key.setDword("zeta", 2), ERROR_SUCCESS);
    ASSERT_EQ(key.setString("Alpha", "x"), ERROR_SUCCESS);
    ASSERT_EQ(RegKey().create(RegRoot::CurrentUser, "Software\\Brantel\\A"), ERROR_SUCCESS);
    // LocalMachine and ClassesRoot each get a file of their own, holding only their own keys.
    ASSERT_EQ(RegKey().create(RegRoot::LocalMachine, "Software"), ERROR_SUCCESS);
    ASSERT_EQ(RegKey().create(RegRoot::ClassesRoot, "CLSID"), ERROR_SUCCESS);

    // Creating Software\\Brantel\\b also writes its parents Software and Software\\Brantel as
    // empty sections. A sorts before b and Alpha before zeta, whatever order they were written in.
    EXPECT_EQ(readFile(nested / "HKEY_CURRENT_USER.reg"), header + "[HKEY_CURRENT_USER\\Software]\n\n"
                                                                   "[HKEY_CURRENT_USER\\Software\\Brantel]\n\n"
                                                                   "[HKEY_CURRENT_USER\\Software\\Brantel\\A]\n\n"
                                                                   "[HKEY_CURRENT_USER\\Software\\Brantel\\b]\n"
                                                                   "\"Alpha\"=\"x\"\n"
                                                                   "\"zeta\"=dword:00000002\n\n");
    EXPECT_EQ(readFile(nested / "HKEY_LOCAL_MACHINE.reg"), header + "[HKEY_LOCAL_MACHINE\\Software]\n\n");
    EXPECT_EQ(readFile(nested / "HKEY_CLASSES_ROOT.reg"), header + "[HKEY_CLASSES_ROOT\\CLSID]\n\n");
}

TEST_F(RegStoreTest, DamagedFileIsReportedAndLeftUntouched)
{
    const std::string damaged = header + "[HKEY_CURRENT_USER\\Software]\n\"Broken\"=dword:xyz\n";
    writeFile(fileOf(RegRoot::CurrentUser), damaged);

    RegKey key;
    EXPECT_EQ(key.open(RegRoot::CurrentUser, "Software"), ERROR_BADDB);
    const std::string error = registry::lastError();
    EXPECT_NE(error.find(fileOf(RegRoot::CurrentUser).string()), std::string::npos) << error;
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    // Writes are refused as well, so the damaged file is not replaced by a new tree, as the
    // byte-for-byte check below shows.
    EXPECT_EQ(key.create(RegRoot::CurrentUser, "Software\\New"), ERROR_BADDB);
    EXPECT_EQ(readFile(fileOf(RegRoot::CurrentUser)), damaged);

    // The other roots go on working; once the file is repaired, the root is read again.
    EXPECT_EQ(key.create(RegRoot::LocalMachine, "Software"), ERROR_SUCCESS);
    // A valid rewrite is picked up by the next open with no reset, so the failure is not
    // remembered for the root.
    writeFile(fileOf(RegRoot::CurrentUser), header + "[HKEY_CURRENT_USER\\Software]\n\"Broken\"=dword:00000001\n");
    EXPECT_EQ(dwordAt(RegRoot::CurrentUser, "Software", "Broken"), 1u);
}

TEST_F(RegStoreTest, FileChangedOnDiskIsReadAgain)
{
    RegKey key;
    // The key stays open through every outside edit below, so each query must see the file's new
    // contents through the same handle.
    ASSERT_EQ(key.create(RegRoot::CurrentUser, "Software"), ERROR_SUCCESS);
    ASSERT_EQ(key.setDword("Value", 1), ERROR_SUCCESS);

    // Old enough times make the stamp count, so each edit must be told by size or time.
    const fs::path file = fileOf(RegRoot::CurrentUser);
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Rewrites the whole file with one value plus optional extra lines, then forces its time, so
    // size and time can be varied on their own. %08x gives the eight hex digits of the dword form,
    // e.g. 3 becomes 00000003.
    const auto editInPlace = [&](uint32_t value, const std::string& extra, fs::file_time_type time) {
        char line[32];
        std::snprintf(line, sizeof line, "\"Value\"=dword:%08x\n", value);
        writeFile(file, header + "[HKEY_CURRENT_USER\\Software]\n" + line + extra);
        fs::last_write_time(file, time);
    };
    editInPlace(2, "", past);
    uint32_t value = 0;
    ASSERT_EQ(key.queryDword("Value", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    editInPlace(3, "\"More\"=dword:00000000\n", past); // same time, other size
    ASSERT_EQ(key.queryDword("Value", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 3u);
    // Values 3 and 4 print with the same width, so the size matches and only the one-second step
    // in the stamp shows the change.
    editInPlace(4, "\"More\"=dword:00000000\n", past + std::chrono::seconds(1)); // same size, other time
    ASSERT_EQ(key.queryDword("Value", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 4u);
    // A file as young as the clock's step cannot be told apart by its stamp, so it is read again.
    const auto recent = fs::file_time_type::clock::now();
    editInPlace(5, "\"More\"=dword:00000000\n", recent);
    ASSERT_EQ(key.queryDword("Value", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    // Size and stamp both match the edit before, so the value 6 is seen only because a recent file
    // is read again.
    editInPlace(6, "\"More\"=dword:00000000\n", recent);
    ASSERT_EQ(key.queryDword("Value", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 6u);

    // Once the file is gone, the still-open key reports ERROR_KEY_DELETED instead of
    // ERROR_FILE_NOT_FOUND.
    fs::remove(file);
    EXPECT_EQ(key.queryDword("Value", &value), ERROR_KEY_DELETED);
}

// A forked child, a second thread and the main thread each add 40 values to one key at the same
// time. The final count of 120 shows that no writer's save dropped values another had already
// saved.
TEST_F(RegStoreTest, ConcurrentWritersKeepEachOthersValues)
{
    constexpr int count = 40;
    // The fork comes before the thread is started, so the child copies a single-threaded process.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
        _exit(writeDwords("process", count) ? 0 : 1);
    std::thread thread([&] { EXPECT_TRUE(writeDwords("thread", count)); });
    EXPECT_TRUE(writeDwords("main", count));
    thread.join();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Success needs a normal exit with status 0; a signal or a nonzero status fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    RegKey key;
    ASSERT_EQ(key.open(RegRoot::CurrentUser, "Software\\Shared"), ERROR_SUCCESS);
    EXPECT_EQ(key.valueNames().size(), size_t(3 * count));
    // process39 is the child's last write, and the parent reads it from the shared file.
    EXPECT_EQ(dwordAt(RegRoot::CurrentUser, "Software\\Shared", "process39"), 39u);
}

// Writes inside a RegTransaction are seen by later reads in the same process, but reach no file.
// Leaving the scope without a commit drops them from memory in all three roots.
TEST_F(RegStoreTest, RolledBackTransactionLeavesFilesAndMemoryAsTheyWere)
{
    RegKey user, machine;
    ASSERT_EQ(user.create(RegRoot::CurrentUser, "Software"), ERROR_SUCCESS);
    ASSERT_EQ(user.setDword("Value", 1), ERROR_SUCCESS);
    ASSERT_EQ(machine.create(RegRoot::LocalMachine, "Software"), ERROR_SUCCESS);
    const std::string userFile = readFile(fileOf(RegRoot::CurrentUser));
    const std::string machineFile = readFile(fileOf(RegRoot::LocalMachine));
    {
        RegTransaction transaction;
        ASSERT_EQ(user.setDword("Value", 2), ERROR_SUCCESS);
        ASSERT_EQ(machine.setString("History", "{X}"), ERROR_SUCCESS);
        ASSERT_EQ(RegKey().create(RegRoot::ClassesRoot, "CLSID\\{X}"), ERROR_SUCCESS);
        EXPECT_EQ(dwordAt(RegRoot::CurrentUser, "Software", "Value"), 2u) << "the transaction sees its own writes";
        // The file still has its old text, although the value read back through memory is already
        // 2.
        EXPECT_EQ(readFile(fileOf(RegRoot::CurrentUser)), userFile);
    }
    EXPECT_EQ(readFile(fileOf(RegRoot::CurrentUser)), userFile);
    EXPECT_EQ(readFile(fileOf(RegRoot::LocalMachine)), machineFile);
    // ClassesRoot had no file before the transaction, and the rollback does not leave one behind.
    EXPECT_FALSE(fs::exists(fileOf(RegRoot::ClassesRoot)));
    EXPECT_EQ(dwordAt(RegRoot::CurrentUser, "Software", "Value"), 1u);
    // queryValue with null out-pointers only tests whether the value exists, and History is gone.
    EXPECT_EQ(machine.queryValue("History", nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegKey().open(RegRoot::ClassesRoot, "CLSID"), ERROR_FILE_NOT_FOUND);
}

// An inner transaction joins the outer one: its commit succeeds but saves nothing. Only the outer
// commit writes, and only for the roots that changed.
TEST_F(RegStoreTest, CommittedTransactionWritesEveryRootItTouched)
{
    RegTransaction transaction;
    {
        RegTransaction joined;
        ASSERT_EQ(RegKey().create(RegRoot::CurrentUser, "Software\\A"), ERROR_SUCCESS);
        EXPECT_EQ(joined.commit(), ERROR_SUCCESS);
    }
    ASSERT_EQ(RegKey().create(RegRoot::LocalMachine, "Software\\B"), ERROR_SUCCESS);
    EXPECT_FALSE(fs::exists(fileOf(RegRoot::CurrentUser))) << "an inner commit writes nothing";
    EXPECT_FALSE(fs::exists(fileOf(RegRoot::LocalMachine)));

    ASSERT_EQ(transaction.commit(), ERROR_SUCCESS);
    EXPECT_NE(readFile(fileOf(RegRoot::CurrentUser)).find("[HKEY_CURRENT_USER\\Software\\A]"), std::string::npos);
    EXPECT_NE(readFile(fileOf(RegRoot::LocalMachine)).find("[HKEY_LOCAL_MACHINE\\Software\\B]"), std::string::npos);
    // ClassesRoot was never touched, so the outer commit makes no file for it.
    EXPECT_FALSE(fs::exists(fileOf(RegRoot::ClassesRoot)));
    // A transaction that has already committed refuses a second commit with
    // ERROR_INVALID_PARAMETER.
    EXPECT_EQ(transaction.commit(), ERROR_INVALID_PARAMETER);
}

// When one root cannot be saved during commit, no root is saved and the changes are undone in
// memory.
TEST_F(RegStoreTest, FailedCommitWritesNoRootAndRestoresMemory)
{
    ASSERT_EQ(RegKey().create(RegRoot::CurrentUser, "Software"), ERROR_SUCCESS);
    const std::string userFile = readFile(fileOf(RegRoot::CurrentUser));
    RegTransaction transaction;
    ASSERT_EQ(RegKey().create(RegRoot::CurrentUser, "Software\\A"), ERROR_SUCCESS);
    ASSERT_EQ(RegKey().create(RegRoot::LocalMachine, "Software\\B"), ERROR_SUCCESS);
    // Creating a subfolder below the LocalMachine file path leaves a non-empty folder where that
    // file should go.
    fs::create_directories(fileOf(RegRoot::LocalMachine) / "in-the-way"); // the last file to be written cannot be

    EXPECT_EQ(transaction.commit(), ERROR_CANTWRITE);
    EXPECT_NE(registry::lastError().find("HKEY_LOCAL_MACHINE.reg"), std::string::npos) << registry::lastError();
    EXPECT_EQ(readFile(fileOf(RegRoot::CurrentUser)), userFile);
    // Software\\A was created in memory inside the transaction and is gone after the failed
    // commit.
    EXPECT_EQ(RegKey().open(RegRoot::CurrentUser, "Software\\A"), ERROR_FILE_NOT_FOUND);
}

// Outside a transaction each change is saved at once. A failed save returns ERROR_CANTWRITE, and
// memory is left as it was before the call.
TEST_F(RegStoreTest, FailingSaveReturnsCantWriteAndKeepsMemory)
{
    // The folder lies below a plain file, so it cannot be made.
    writeFile(folder() / "plain", "x");
    registry::setFolder(folder() / "plain" / "registry");
    EXPECT_EQ(RegKey().create(RegRoot::CurrentUser, "Software"), ERROR_CANTWRITE);
    // lastError carries the failing path, which includes the blocking plain file.
    EXPECT_NE(registry::lastError().find("plain"), std::string::npos) << registry::lastError();
    EXPECT_EQ(RegKey().open(RegRoot::CurrentUser, "Software"), ERROR_FILE_NOT_FOUND);

    // The root's file is a link into a missing folder: the change is made, cannot be saved, and is dropped.
    registry::setFolder(folder());
    RegKey key;
    ASSERT_EQ(key.create(RegRoot::LocalMachine, "Software"), ERROR_SUCCESS);
    ASSERT_EQ(key.setDword("Kept", 1), ERROR_SUCCESS);
    const std::string kept = readFile(fileOf(RegRoot::LocalMachine));
    fs::create_directories(folder() / "elsewhere");
    fs::rename(fileOf(RegRoot::LocalMachine), folder() / "elsewhere" / "machine.reg");
    // The link target is relative to the folder, so renaming elsewhere to moved leaves the link
    // dangling, while the data survives under moved.
    fs::create_symlink("elsewhere/machine.reg", fileOf(RegRoot::LocalMachine));
    fs::rename(folder() / "elsewhere", folder() / "moved");
    EXPECT_EQ(key.setDword("Kept", 2), ERROR_KEY_DELETED) << "the dangling link reads as an empty root";
    // Creating the key again needs a save through the dangling link, which fails. The created key
    // is dropped, as the next open shows.
    EXPECT_EQ(key.create(RegRoot::LocalMachine, "Software"), ERROR_CANTWRITE);
    EXPECT_EQ(RegKey().open(RegRoot::LocalMachine, "Software"), ERROR_FILE_NOT_FOUND);
    // The moved file still holds the text saved before the link was broken.
    EXPECT_EQ(readFile(folder() / "moved" / "machine.reg"), kept);
}

// registry::folder() uses a non-empty setFolder value first, then TAROX_REGISTRY_DIR, then
// XDG_CONFIG_HOME with tarox/registry appended, then HOME with .config/tarox/registry. An empty
// value counts as unset at each step.
TEST_F(RegStoreTest, FolderComesFromTheSettingThenTheEnvironment)
{
    const char* names[] = {"TAROX_REGISTRY_DIR", "XDG_CONFIG_HOME", "HOME"};
    // Records each variable, using nullopt for one that is absent, so the end of the test can
    // restore an absent variable by unsetting it rather than setting it empty.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names)
        saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);

    const struct {
        const char* setting;
        const char* registryDir;
        const char* configHome;
        fs::path expected;
    } cases[] = {
        {"/s/set", "/s/env", "/s/xdg", "/s/set"},
        {"", "/s/env", "/s/xdg", "/s/env"},
        {"", "", "/s/xdg", "/s/xdg/tarox/registry"},
        {"", nullptr, nullptr, "/s/home/.config/tarox/registry"},
    };
    // HOME is the same in every case and decides only the last one, where both other variables are
    // removed.
    setenv("HOME", "/s/home", 1);
    for (const auto& c : cases) {
        registry::setFolder(c.setting);
        for (const auto& [name, value] : {std::pair{names[0], c.registryDir}, std::pair{names[1], c.configHome}})
            value ? setenv(name, value, 1) : unsetenv(name);
        EXPECT_EQ(registry::folder(), c.expected);
    }

    for (size_t i = 0; i < saved.size(); ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

// Before reading, the store checks what the root's path points at. A FIFO, a link to a device, or
// a file over the size limit gives ERROR_BADDB, and the path is never replaced by a write.
TEST_F(RegStoreTest, FileThatIsNoRegularFileOrTooLargeIsRefusedWithoutReadingIt)
{
    const fs::path file = fileOf(RegRoot::CurrentUser);
    const struct {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        // A FIFO without a writer would block the reader for ever.
        {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"device", [&] { fs::create_symlink("/dev/zero", file); }, "not a regular file"},
        {"oversized",
         [&] {
             writeFile(file, header);
             // One byte over 16 * 1024 * 1024 = 16777216, the limit named in the message.
             // Everything after the valid header is zero bytes, so only the size can cause the
             // refusal.
             fs::resize_file(file, 16 * 1024 * 1024 + 1);
         },
         "larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no file, since mkfifo and create_symlink fail when the path
        // already exists.
        fs::remove(file);
        c.make();
        RegKey key;
        EXPECT_EQ(key.open(RegRoot::CurrentUser, "Software"), ERROR_BADDB);
        // The whole message is compared, which fixes its form as path, colon, space, reason.
        EXPECT_EQ(registry::lastError(), file.string() + ": " + c.reason);
        EXPECT_EQ(key.create(RegRoot::CurrentUser, "Software"), ERROR_BADDB) << "left alone, never replaced";
    }
    // Clears the last case's file so nothing is left at the root's path.
    fs::remove(file);
}

// Parsing and writing handle a 600-level key with no trouble from the depth. The tree reports 601
// entries for the 600 sections.
TEST(RegFile, DeeplyNestedKeysParseAndWriteBackTheSameText)
{
    // Every level listed, as the store writes it: the file grows with the square of the depth.
    std::string path;
    std::string text = header;
    for (int level = 0; level < 600; ++level) {
        // Level n adds one more component to the path, e.g. level 2 gives the section for
        // K0\\K1\\K2.
        path += (path.empty() ? "K" : "\\K") + std::to_string(level);
        text += "[HKEY_CURRENT_USER\\" + path + "]\n\n";
    }
    RegTree tree;
    RegFileError error;
    ASSERT_TRUE(parseRegFile(text, RegRoot::CurrentUser, &tree, &error)) << error.reason;
    EXPECT_EQ(tree.size(), 601u);
    // Writing the parsed tree gives back the exact input, so the built text matches the store's
    // own order and blank-line layout.
    EXPECT_EQ(writeRegFile(RegRoot::CurrentUser, tree), text);
}
