#pragma once

#include "platform/resources/menu.h"
#include "platform/resources/stringtable.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarox {

enum class ResourceType { String, Bitmap, Menu, DialogTemplate };

// One loaded resource set: the string table, bitmaps, menus and dialog
// templates of one language, looked up by numeric id. The set is compiled
// resource data (Qt's binary resource format), either built into the running
// binary or carried by a satellite language module loaded from a file.
//
// Layout of a set: strings.txt, bitmaps/<id>.xpm|.png|.bmp, menus/<id>.menu,
// dialogs/<id>.ui.
class ResourceModule {
public:
    // Registers resource data that lives as long as this object, e.g. the
    // data built into the module. Returns nullptr if the data is not compiled
    // resource data. The name identifies the set in messages.
    static std::unique_ptr<ResourceModule> fromData(const unsigned char* rcc, std::string name);

    // Loads a satellite language module from a file. Returns nullptr and a
    // message in *error if the file is missing, is not a loadable library,
    // lacks the resource entry point, or its data is not a valid resource set
    // (see verify()); nothing stays loaded then. A relative path is taken
    // relative to the working folder, never searched for.
    static std::unique_ptr<ResourceModule> loadSatellite(const std::string& path, std::string* error);

    ~ResourceModule();
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    const std::string& name() const { return name_; }

    // The string with the id, or nothing if the set has none (or its string
    // table is damaged; verify() tells).
    std::optional<std::string> string(std::uint32_t id) const;
    // The bitmap with the id; a null image if the set has none.
    QImage bitmap(std::uint32_t id) const;
    // The menu with the id, or nothing if the set has none or it does not parse.
    std::optional<Menu> menu(std::uint32_t id) const;
    // The dialog template with the id as stored; a null array if absent.
    QByteArray dialogTemplate(std::uint32_t id) const;

    // The ids of all resources of a type in the set, ascending.
    std::vector<std::uint32_t> ids(ResourceType type) const;

    // Checks that the set has a string table and that it and every menu
    // parse. On failure returns false with a message naming the file and line.
    bool verify(std::string* error) const;

private:
    struct LibraryCloser {
        void operator()(void* library) const;
    };
    using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

    ResourceModule(const unsigned char* rcc, QString root, std::string name);

    QString path(const QString& relative) const;
    QString filePath(ResourceType type, std::uint32_t id, const QString& suffix) const;
    const StringTable& strings() const;

    const unsigned char* data_;
    QString root_;
    std::string name_;
    // Set for a satellite; closed after the destructor has unregistered the
    // data, which lives in the library.
    LibraryHandle library_;

    mutable std::once_flag stringsParsed_;
    mutable StringTable strings_;
    mutable std::string stringsError_;
};

} // namespace tarox
