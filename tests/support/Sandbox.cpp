/*
 * Gives each test a folder of its own, runs the simulator program there through the shell and
 * returns its exit status and captured output.
 */
#include "tests/support/Sandbox.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

Sandbox::Sandbox()
{
    // mkdtemp replaces the X's in place, so the name must be a writable string.
    std::string name = std::filesystem::temp_directory_path() / "vorlund-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error{"cannot make " + name};
    }
    m_folder = name;
}

Sandbox::~Sandbox()
{
    // Not std::filesystem: a 32-bit program under qemu cannot list a folder of the 64-bit host.
    [[maybe_unused]] const int status = std::system(("rm -r '" + m_folder.string() + "'").c_str());
}

Sandbox::Run Sandbox::run(const std::string& arguments) const
{
    const std::string command = "cd '" + m_folder.string() + "' && " EMULATOR " '" BUILD_FOLDER "/vorlund-sim' " +
                                arguments + " >stdout 2>stderr";
    const int status = std::system(command.c_str());
    // Each run overwrites both files, so they are read back at once.
    return {WEXITSTATUS(status), read("stdout"), read("stderr")};
}

std::string Sandbox::read(const std::string& name) const
{
    std::ostringstream text;
    // A missing file reads as an empty text.
    text << std::ifstream{path(name)}.rdbuf();
    return text.str();
}

void Sandbox::write(const std::string& name, const std::string& text) const
{
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // following run.
    std::ofstream{path(name)} << text;
}
