#include "procdb/store.h"

#include "procdb/schema.h"

namespace procdb {

Store::Store(const std::string& path, bool create) : connection_(path, create)
{
    if (create) {
        connection_.exec("PRAGMA journal_mode = WAL");
        createSchema(connection_);
    } else {
        checkSchema(connection_);
        connection_.exec("PRAGMA journal_mode = WAL");
    }
    connection_.exec("PRAGMA synchronous = NORMAL");
}

}  // namespace procdb
