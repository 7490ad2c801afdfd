// Feeds arbitrary bytes to the registry file parser. The first byte chooses
// the root; the rest is the file's text. Text that parses must write back to
// a file that parses to the same tree: writing that tree again gives the same
// bytes.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/registry/regfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const RegRoot root = RegRoot(data[0] % 3);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    RegTree tree;
    RegFileError error;
    if (!parseRegFile(text, root, &tree, &error)) return 0;
    const std::string written = writeRegFile(root, tree);
    RegTree again;
    if (!parseRegFile(written, root, &again, &error)) std::abort();
    if (writeRegFile(root, again) != written) std::abort();
    return 0;
}
