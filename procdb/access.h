#pragma once

namespace procdb {

// How a process database is opened: a reader changes nothing in it (in a
// file not even its journal mode, so it works on files it may not write and
// never waits for another process's write lock); a writer may write; Create
// makes a new one.
enum class Access { ReadOnly, ReadWrite, Create };

}  // namespace procdb
