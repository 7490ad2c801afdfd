/*
 * Wraps one resource set held in Qt binary resource data, registered with QResource under a root
 * of its own and read back through ":" paths. A set comes from data already in memory or from a
 * satellite library opened with dlopen, whose entry point hands over the data; the module keeps
 * that library open while the data is registered. The string table is parsed once on first use,
 * menus are parsed on every request, and verify parses both so a broken satellite is refused at
 * load.
 */
#include "platform/resources/resourcemodule.h"

#include "platform/resources/resourceformaterror.h"
#include "platform/resources/resourcetext.h"

#include <QDir>
#include <QFile>
#include <QResource>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

namespace tarox {

namespace {

const QString stringsFile = QStringLiteral("strings.txt");
const QStringList bitmapSuffixes = {QStringLiteral("xpm"), QStringLiteral("png"), QStringLiteral("bmp")};
const QString menuSuffix = QStringLiteral("menu");
const QString dialogSuffix = QStringLiteral("ui");

// Qt's binary resource format starts with the magic "qres", a version and the
// offsets of its three tables; anything shorter cannot be resource data.
constexpr std::size_t resourceHeaderSize = 20;

// Strings have no folder: strings.txt sits at the set's root, so this gives an empty name for
// them.
QString folderOf(ResourceType type)
{
    switch (type) {
    case ResourceType::Bitmap: return QStringLiteral("bitmaps");
    case ResourceType::Menu: return QStringLiteral("menus");
    case ResourceType::DialogTemplate: return QStringLiteral("dialogs");
    case ResourceType::String: break;
    }
    return {};
}

QStringList suffixesOf(ResourceType type)
{
    switch (type) {
    case ResourceType::Bitmap: return bitmapSuffixes;
    case ResourceType::Menu: return {menuSuffix};
    case ResourceType::DialogTemplate: return {dialogSuffix};
    case ResourceType::String: break;
    }
    return {};
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The view borrows the array's bytes and is valid only while that array lives.
std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

void ResourceModule::LibraryCloser::operator()(void* library) const
{
    dlclose(library);
}

ResourceModule::ResourceModule(const unsigned char* rcc, QString root, std::string name)
    : data_(rcc), root_(std::move(root)), name_(std::move(name))
{
}

ResourceModule::~ResourceModule()
{
    // The destructor body runs before the members are destroyed, so the data is unregistered
    // before library_ closes the library that holds it.
    QResource::unregisterResource(data_, root_);
}

std::unique_ptr<ResourceModule> ResourceModule::fromData(const unsigned char* rcc, std::string name)
{
    // Every set gets a root of its own, so sets of several languages can be
    // registered at the same time without hiding each other. The data's
    // address tells apart copies of this code in other loaded binaries, which
    // count from 1 too.
    static std::atomic<unsigned> nextRoot = 0;
    if (!rcc)
        return nullptr;
    // For example data at 0x7f00 registered first gives "/tarox-resources/7f00-1"; the counter is
    // incremented before use, so numbering starts at 1.
    QString root = QStringLiteral("/tarox-resources/%1-%2")
                       .arg(reinterpret_cast<quintptr>(rcc), 0, 16)
                       .arg(++nextRoot);
    if (!QResource::registerResource(rcc, root))
        return nullptr;
    return std::unique_ptr<ResourceModule>(new ResourceModule(rcc, std::move(root), std::move(name)));
}

std::unique_ptr<ResourceModule> ResourceModule::loadSatellite(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& message) {
        if (error)
            *error = path + ": " + message;
        return nullptr;
    };

    // dlopen searches the library path for a bare file name; an absolute
    // path makes sure only the named file is ever opened.
    std::error_code failure;
    const std::filesystem::path file = std::filesystem::absolute(path, failure);
    if (failure || !std::filesystem::is_regular_file(file, failure))
        return fail("no such file (or not a regular file)");

    // RTLD_NOW resolves every symbol at once, so a library with unresolved symbols fails here
    // rather than later; RTLD_LOCAL keeps its symbols out of the global symbol namespace.
    LibraryHandle library(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library) {
        const char* reason = dlerror();
        return fail(std::string("not a loadable library (") + (reason ? reason : "unknown reason") + ")");
    }
    using Entry = const unsigned char* (*)(std::size_t*);
    const auto entry = reinterpret_cast<Entry>(dlsym(library.get(), "TaroxResourceData"));
    if (!entry)
        return fail("not a resource module (no entry point TaroxResourceData)");

    std::size_t size = 0;
    // The entry point returns the data's address and writes its size; data shorter than the header
    // is rejected before Qt reads it.
    const unsigned char* data = entry(&size);
    std::unique_ptr<ResourceModule> module = size >= resourceHeaderSize ? fromData(data, path) : nullptr;
    if (!module)
        return fail("holds no valid resource data");
    // From here on the module owns the library, so a failure below closes it together with the
    // module.
    module->library_ = std::move(library);

    std::string problem;
    if (!module->verify(&problem))
        return fail(problem);
    return module;
}

QString ResourceModule::path(const QString& relative) const
{
    // The leading colon makes Qt look in registered resources, as in
    // ":/tarox-resources/7f00-1/strings.txt".
    return u':' + root_ + u'/' + relative;
}

const StringTable& ResourceModule::strings() const
{
    // call_once parses at most once even with several threads; a missing or malformed file leaves
    // strings_ unassigned and records the reason in stringsError_ for verify instead of throwing.
    std::call_once(stringsParsed_, [this] {
        const std::optional<QByteArray> source = readFile(path(stringsFile));
        if (!source) {
            stringsError_ = "no string table (strings.txt)";
            return;
        }
        try {
            strings_ = parseStringTable(view(*source));
        } catch (const ResourceFormatError& e) {
            stringsError_ = std::string("strings.txt: ") + e.what();
        }
    });
    return strings_;
}

std::optional<std::string> ResourceModule::string(std::uint32_t id) const
{
    const StringTable& table = strings();
    const auto found = table.find(id);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

QString ResourceModule::filePath(ResourceType type, std::uint32_t id, const QString& suffix) const
{
    // Example: a menu with id 12 is looked up at "menus/12.menu" under the set's root.
    return path(folderOf(type) + u'/' + QString::number(id) + u'.' + suffix);
}

QImage ResourceModule::bitmap(std::uint32_t id) const
{
    // Suffixes are tried in the order xpm, png, bmp; the first file that exists decides and later
    // suffixes are not tried.
    for (const QString& suffix : bitmapSuffixes) {
        const QString file = filePath(ResourceType::Bitmap, id, suffix);
        if (QFile::exists(file))
            return QImage(file);
    }
    return {};
}

std::optional<Menu> ResourceModule::menu(std::uint32_t id) const
{
    const std::optional<QByteArray> source = readFile(filePath(ResourceType::Menu, id, menuSuffix));
    if (!source)
        return std::nullopt;
    try {
        return parseMenu(view(*source));
    } catch (const ResourceFormatError&) {
        return std::nullopt;
    }
}

QByteArray ResourceModule::dialogTemplate(std::uint32_t id) const
{
    return readFile(filePath(ResourceType::DialogTemplate, id, dialogSuffix)).value_or(QByteArray());
}

std::vector<std::uint32_t> ResourceModule::ids(ResourceType type) const
{
    std::vector<std::uint32_t> result;
    if (type == ResourceType::String) {
        for (const auto& entry : strings())
            result.push_back(entry.first);
    } else {
        const QStringList suffixes = suffixesOf(type);
        // Only the last suffix is compared and the part before the last dot must parse as an id,
        // so "12.png" gives 12 and "readme.txt" is skipped.
        const QStringList files = QDir(path(folderOf(type))).entryList(QDir::Files);
        for (const QString& file : files) {
            if (!suffixes.contains(file.section(u'.', -1)))
                continue;
            if (const auto id = parseResourceId(file.section(u'.', 0, -2).toStdString()))
                result.push_back(*id);
        }
    }
    std::sort(result.begin(), result.end());
    // Sorting and then removing duplicates merges an id found with several bitmap suffixes, such
    // as 3.png and 3.bmp, into one.
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

bool ResourceModule::verify(std::string* error) const
{
    const auto report = [error](std::string problem) {
        if (error)
            *error = std::move(problem);
        return false;
    };

    // Called for its side effect: the first call parses the table and sets stringsError_.
    strings();
    if (!stringsError_.empty())
        return report(stringsError_);
    for (const std::uint32_t id : ids(ResourceType::Menu)) {
        try {
            // The temporary array from value_or lives until the end of the full expression, so the
            // view stays valid while parseMenu runs; only strings and menus are checked here.
            parseMenu(view(readFile(filePath(ResourceType::Menu, id, menuSuffix)).value_or(QByteArray())));
        } catch (const ResourceFormatError& e) {
            return report("menus/" + std::to_string(id) + ".menu: " + e.what());
        }
    }
    return true;
}

} // namespace tarox
