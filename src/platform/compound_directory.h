#pragma once
// Our own reading of a compound file's header, allocation table and directory.
// libgsf reads the container for us, but it trusts the directory more than a
// hostile file deserves (it recurses once per sibling link and walks names
// up to the first zero byte), so every container is checked here before libgsf
// sees it. The scan is also the authority on names and kinds of entries.
// Internal to the platform layer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lawcrate::compound {

// Far above any document or template, low enough that a hostile size cannot
// exhaust memory.
inline constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

// libgsf walks the directory tree recursively, one stack frame (about 250
// bytes) per link followed; its writer chains all children of a storage
// through sibling links. This bounds its stack use to about a megabyte.
inline constexpr std::size_t kMaxLinkDepth = 4096;

// Storages inside storages; real files nest two or three deep.
inline constexpr std::size_t kMaxStorageDepth = 256;

// libgsf sorts each storage's children by insertion into a list, which costs
// the square of their number; these keep a hostile directory from taking
// minutes. Our writer chains children, so kMaxLinkDepth caps them anyway.
inline constexpr std::size_t kMaxChildren = kMaxLinkDepth;
inline constexpr std::size_t kMaxEntries = 65536;

struct DirectoryNode {
    std::string name; // UTF-8
    bool isStorage = false;
    std::uint32_t streamSize = 0;
    std::vector<std::size_t> children; // indexes into Directory::nodes
};

struct Directory {
    std::vector<DirectoryNode> nodes; // nodes[0] is the root storage
};

// Throws StorageError(InvalidFormat) for anything that is not an intact
// container directory.
Directory scanDirectory(const std::uint8_t* data, std::size_t size);

// A name the container can hold and our writer stores unchanged: 1 to 31
// UTF-16 units of valid UTF-8, none of them NUL, '/', '\\', ':' or '!'.
bool isValidName(std::string_view name);

} // namespace lawcrate::compound
