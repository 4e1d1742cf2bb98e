#include "simulator/firmware/LogFolder.h"

#include "simulator/profiles/InputError.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace sim {

LogFolder::LogFolder(const std::filesystem::path& folder) : m_folder{folder}
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw InputError{"cannot make the log folder '" + folder.string() + "': " + error.message()};
    }
}

bool LogFolder::open(const std::string& name, bool append)
{
    close();
    if (name.empty()) {
        return false; // a prompt reopens the last log, and while logging is off there is none
    }
    if (name.find('/') != std::string::npos || name == "." || name == "..") {
        m_problem = "the log name '" + name + "' is not a plain file name";
        return false;
    }
    m_path = m_folder / name;
    m_file.clear();
    if (!m_folder.empty()) {
        m_file.open(m_path, append ? std::ios::app : std::ios::trunc);
    }
    m_open = check();
    return m_open;
}

bool LogFolder::write(const char* text)
{
    if (m_file.is_open()) {
        m_file << text;
    }
    return m_open && check();
}

bool LogFolder::close()
{
    if (m_file.is_open()) {
        m_file.close();
    }
    return std::exchange(m_open, false) && check();
}

std::optional<std::string> LogFolder::takeProblem()
{
    return std::exchange(m_problem, std::nullopt);
}

bool LogFolder::check()
{
    if (m_file.fail() && !m_problem) {
        m_problem = "cannot write the log '" + m_path.string() + "': " + std::strerror(errno);
    }
    return !m_file.fail();
}

} // namespace sim
