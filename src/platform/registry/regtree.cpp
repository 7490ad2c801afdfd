/*
 * Keeps one root's keys in an ordered map from folded path to node, so lookups ignore case while
 * each node keeps the path it was first created with. The comparator places every key's subtree in
 * one contiguous run after it, which createKey, eraseKeyTree and subKeyNames rely on to treat a
 * subtree as a range.
 */
#include "platform/registry/regtree.h"

#include "platform/registry/regstring.h"

#include <algorithm>

#include <QString>

namespace {

constexpr qsizetype maxKeyNameLength = 255;
constexpr qsizetype maxValueNameLength = 16383;

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

int sortRank(char c)
{
    // Backslash ranks 0 and every other byte b ranks b + 1, compared unsigned, so "a\b" sorts
    // before "a b" (space ranks 33) and no unrelated path can fall between a key and its subkeys.
    return c == '\\' ? 0 : int(static_cast<unsigned char>(c)) + 1;
}

bool isValidName(std::string_view name, qsizetype minLength, qsizetype maxLength)
{
    if (!isValidUtf8(name) || hasLineBreak(name))
        return false;
    // Length is counted in UTF-16 code units, the size QString reports, not in UTF-8 bytes.
    const qsizetype length = QString::fromUtf8(name.data(), qsizetype(name.size())).size();
    return length >= minLength && length <= maxLength;
}

} // namespace

bool KeyPathLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return sortRank(x) < sortRank(y); });
}

RegTree emptyTree()
{
    RegTree tree;
    // The root entry under "" must exist: createKey falls back to it through tree.at.
    tree.emplace(std::string(), RegNode());
    return tree;
}

std::string foldName(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toStdString();
}

bool isValidKeyPath(std::string_view path)
{
    if (path.empty())
        return true;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(path.find('\\', start), path.size());
        // A doubled, leading or trailing backslash leaves an empty component, which fails the
        // minimum length of 1.
        if (!isValidName(path.substr(start, end - start), 1, maxKeyNameLength))
            return false;
        if (end == path.size())
            return true;
        start = end + 1;
    }
}

bool isValidValueName(std::string_view name)
{
    return isValidName(name, 0, maxValueNameLength);
}

std::string joinKeyPath(std::string_view parent, std::string_view child)
{
    std::string path(parent);
    // The separator goes in only between two non-empty parts, so joining a child onto the root ""
    // gives the child name alone.
    if (!parent.empty() && !child.empty())
        path += '\\';
    path += child;
    return path;
}

const RegNode* findKey(const RegTree& tree, std::string_view path)
{
    const auto it = tree.find(foldName(path));
    return it == tree.end() ? nullptr : &it->second;
}

RegNode* findKey(RegTree& tree, std::string_view path)
{
    const auto it = tree.find(foldName(path));
    return it == tree.end() ? nullptr : &it->second;
}

RegNode& createKey(RegTree& tree, std::string_view path)
{
    // Folds the path once and looks up its levels from the deepest upwards: a
    // file names every parent before its subkeys, so a line costs one or two
    // lookups of its own length instead of one per level above it. Folding
    // keeps every backslash and makes none, so the levels of both forms match.
    const std::string folded = foldName(path);
    const auto levelEnds = [](std::string_view text) {
        std::vector<size_t> ends;
        for (size_t pos = text.find('\\'); pos != std::string_view::npos; pos = text.find('\\', pos + 1))
            ends.push_back(pos);
        ends.push_back(text.size());
        return ends;
    };
    // Level ends are found in both forms separately, since folding can change the byte length of a
    // component and so shift the backslash positions.
    const std::vector<size_t> pathEnds = levelEnds(path);
    const std::vector<size_t> foldedEnds = levelEnds(folded);
    const size_t levels = path.empty() ? 0 : pathEnds.size();
    size_t level = levels;
    auto found = tree.end();
    // Walks up from the full path until an existing ancestor is found; level then counts the
    // components already present.
    while (level > 0 && (found = tree.find(folded.substr(0, foldedEnds[level - 1]))) == tree.end())
        --level;
    RegNode* node = level == 0 ? &tree.at(std::string()) : &found->second;
    for (; level < levels; ++level) {
        const size_t start = level == 0 ? 0 : pathEnds[level - 1] + 1;
        // Example: creating "A\B\C" when only "a" exists stops at level 1, then adds "A\B" and
        // "A\B\C", each joined onto the parent's stored path, so an existing parent keeps its own
        // case.
        RegNode child{joinKeyPath(node->path, path.substr(start, pathEnds[level] - start)), {}};
        node = &tree.emplace(folded.substr(0, foldedEnds[level]), std::move(child)).first->second;
    }
    return *node;
}

bool eraseKeyTree(RegTree& tree, std::string_view path)
{
    const std::string folded = foldName(path);
    const auto first = tree.find(folded);
    if (first == tree.end())
        return false;
    // The trailing backslash keeps a sibling such as "ab" from being taken as part of the subtree
    // of "a".
    const std::string prefix = folded + '\\';
    auto last = std::next(first);
    // Under KeyPathLess the subtree follows the key without a gap, so it is one range that ends at
    // the first entry outside the prefix.
    while (last != tree.end() && last->first.starts_with(prefix))
        ++last;
    tree.erase(first, last);
    return true;
}

std::vector<std::string> subKeyNames(const RegTree& tree, const RegNode& key)
{
    const std::string folded = foldName(key.path);
    const std::string prefix = folded.empty() ? std::string() : folded + '\\';
    std::vector<std::string> names;
    // upper_bound skips the key itself; for the root the prefix is empty and every entry matches,
    // so the depth test below does the filtering.
    for (auto it = tree.upper_bound(folded); it != tree.end() && it->first.starts_with(prefix); ++it) {
        if (it->first.find('\\', prefix.size()) == std::string::npos)
            names.push_back(it->second.path.substr(it->second.path.rfind('\\') + 1));
    }
    return names;
}
