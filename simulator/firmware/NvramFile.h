#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sim {

using ArraySet = std::map<std::string, std::vector<double>, std::less<>>;

/// Empty when there is no such file yet. Throws InputError for one that is damaged.
ArraySet readNvramFile(const std::filesystem::path& path);

/// Replaces the file atomically. False, with the old file left whole, when the new one cannot be written.
bool writeNvramFile(const std::filesystem::path& path, const ArraySet& arrays);

} // namespace sim
