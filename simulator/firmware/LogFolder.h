#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace sim {

/// The folder of log files, of which one is open at a time.
class LogFolder {
public:
    /// Accepts every log and keeps none.
    LogFolder() = default;
    /// Makes the folder. Throws InputError when it cannot.
    explicit LogFolder(const std::filesystem::path& folder);

    /// Refuses a name that is not a plain file name.
    bool open(const std::string& name, bool append);
    bool write(const char* text);
    bool close();

    /// What went wrong since the last call, if anything.
    std::optional<std::string> takeProblem();

private:
    bool check();

    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    std::ofstream m_file;
    bool m_open = false;
    std::optional<std::string> m_problem;
};

} // namespace sim
