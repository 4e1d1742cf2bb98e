#pragma once

#include <filesystem>
#include <string>

/// A temporary folder, and vorlund-sim run in it as a user would run it.
class Sandbox {
public:
    struct Run {
        int status;
        std::string out;
        std::string err;
    };

    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// `arguments` go through the shell.
    Run run(const std::string& arguments) const;

    std::filesystem::path path(const std::string& name) const { return m_folder / name; }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path m_folder;
};
