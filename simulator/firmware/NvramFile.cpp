// The format: a title line; for each array a line "array COUNT NAME" and one line for each value; a line "end".
// The counts and the last line show a file that was cut short.

#include "simulator/firmware/NvramFile.h"

#include "simulator/profiles/InputError.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace sim {
namespace {

constexpr std::string_view kTitle = "Vorlund calibration arrays, format 1";
constexpr std::string_view kEnd = "end";

class Reader {
public:
    explicit Reader(const std::filesystem::path& path) : m_path{path}, m_file{path} {}

    ArraySet readAll()
    {
        if (nextLine() != kTitle) {
            reject("not a file of calibration arrays");
        }
        ArraySet arrays;
        for (std::string line = nextLine(); line != kEnd; line = nextLine()) {
            readArray(line, arrays);
        }
        // std::ws stops at the next character or at the end, and only the end sets eof. So blank
        // lines after the last line pass, and other text is refused.
        if (m_file >> std::ws; !m_file.eof()) {
            reject("text after the end");
        }
        return arrays;
    }

private:
    [[noreturn]] void reject(const std::string& problem) const
    {
        throw InputError{m_path.string() + ":" + std::to_string(m_lineNumber) + ": " + problem};
    }

    std::string nextLine()
    {
        ++m_lineNumber;
        std::string line;
        if (!std::getline(m_file, line)) {
            reject("the file is cut short or cannot be read");
        }
        return line;
    }

    void readArray(const std::string& heading, ArraySet& arrays)
    {
        std::istringstream words{heading};
        std::string keyword;
        std::string name;
        int count = 0;
        // The name is the rest of the line and may hold spaces: "array 2 A B" gives 2 and "A B". A
        // missing name or a count too large for an int fails the stream.
        if (!std::getline(words >> keyword >> count >> std::ws, name) || keyword != "array" || count < 0) {
            reject("expected 'array COUNT NAME'");
        }
        if (arrays.contains(name)) {
            reject("a second array named '" + name + "'");
        }
        std::vector<double>& values = arrays[name];
        // A wrong count shows up in the next line: if it is too small, a value turns up where a
        // heading is due; if it is too large, a heading or the last line is read as a number.
        // Either is refused.
        for (int i = 0; i < count; ++i) {
            values.push_back(readValue());
        }
    }

    double readValue()
    {
        const std::string line = nextLine();
        double value = 0.0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        // The number must fill the line, so "1.5 " is refused. from_chars also accepts "inf" and
        // "nan", which the last test catches.
        if (error != std::errc{} || end != line.data() + line.size() || !std::isfinite(value)) {
            reject("expected a finite number");
        }
        return value;
    }

    std::filesystem::path m_path;
    std::ifstream m_file;
    int m_lineNumber = 0;
};

std::string asText(const ArraySet& arrays)
{
    std::string text = std::string{kTitle} + '\n';
    for (const auto& [name, values] : arrays) {
        text += "array " + std::to_string(values.size()) + ' ' + name + '\n';
        for (const double value : values) {
            char digits[32]; // the shortest that read back exactly
            text.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr) += '\n';
        }
    }
    return text.append(kEnd) + '\n';
}

bool writeToDisk(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    // fflush hands the text to the system and fsync then sends it to the disk; the other way
    // round, fsync would miss what is still in the buffer.
    const bool written = std::fputs(text.c_str(), file) >= 0 && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    return std::fclose(file) == 0 && written;
}

} // namespace

ArraySet readNvramFile(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored) ? Reader{path}.readAll() : ArraySet{};
}

bool writeNvramFile(const std::filesystem::path& path, const ArraySet& arrays)
{
    // The draft lies beside the target because rename works only within one file system. Its text
    // is on disk before the rename, so the real name never leads to a half-written file.
    const std::string draft = path.string() + ".new";
    if (writeToDisk(draft, asText(arrays)) && std::rename(draft.c_str(), path.c_str()) == 0) {
        return true;
    }
    unlink(draft.c_str());
    return false;
}

} // namespace sim
