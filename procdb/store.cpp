#include "procdb/store.h"

#include "procdb/schema.h"

namespace procdb {

Store::Store(const std::string& path, Access access) : path_(path), access_(access), connection_(path, access)
{
    if (access == Access::ReadOnly) {
        checkSchema(connection_, access);
        return;
    }
    // Only writers choose the journal mode: switching it rewrites the file's
    // header and needs every other reader gone.
    connection_.exec("PRAGMA journal_mode = WAL");
    if (access == Access::Create)
        createSchema(connection_);
    else
        checkSchema(connection_, access);
    connection_.exec("PRAGMA synchronous = NORMAL");
}

}  // namespace procdb
