#pragma once
// A process database in an SQLite file: making the tables of a new file, and
// checking an existing one and bringing an older layout to this one (in the
// file for a writer, through temporary views for a reader).

#include "procdb/schema.h"
#include "procdb/sqlite.h"

namespace procdb {

// Makes the tables and indexes of a new file.
void createSchema(Connection& connection);
// Raises SqliteError unless the file is a process database of this version
// or an older one with every table and column. An older file is brought to
// this layout (layout 1's datapoint value types renumbered, layouts 1 and 2's
// local sample and event times made instants): in the file for a writer, and
// only as the connection sees it for a reader, which leaves the file unchanged.
void checkSchema(Connection& connection, Access access);

}  // namespace procdb
