/*
 * Builds a Profile from TOML text, which is either built in or read from a file. `load` gets the
 * parsed table from `parse`, and `readFile` lays its sections over the defaults of the Profile. An
 * include section runs `readFile` again on built-in files before the rest is read, so a file's own
 * values go over the included ones. The small readers check types and keys on the way, and what
 * they refuse ends as an InputError with file and line.
 */
#include "simulator/profiles/Profile.h"

#include "simulator/profiles/InputError.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <string_view>

namespace sim {
namespace {

struct BuiltinFile {
    std::string_view name;
    std::string_view text;
};

// The order counts: when an include names a folder, its files are read in this order and a later
// one goes over an earlier one.
constexpr BuiltinFile kBuiltinFiles[] = {
#include "BuiltinProfiles.inc"
};

std::string place(const toml::source_region& source)
{
    return (source.path ? *source.path : "profile") + ":" + std::to_string(source.begin.line);
}

[[noreturn]] void reject(const toml::node& node, const std::string& problem)
{
    throw InputError{place(node.source()) + ": " + problem};
}

// Returns a reference into the parsed document, so it must not be kept longer than that document.
template <class Type>
const auto& expect(const toml::node& node, const char* what)
{
    const auto* value = node.as<Type>();
    if (value == nullptr) {
        reject(node, std::string{"expected "} + what);
    }
    return *value;
}

const toml::table& tableOf(const toml::node& node)
{
    return expect<toml::table>(node, "a table");
}

/// A table that may hold the given keys and no others.
const toml::table& tableOf(const toml::node& node, std::initializer_list<std::string_view> keys)
{
    for (const auto& [key, value] : tableOf(node)) {
        if (std::find(keys.begin(), keys.end(), key.str()) == keys.end()) {
            // A misspelt key has to be refused here, because `readIfGiven` would take it for an
            // absent one and silently keep the old value.
            reject(value, "unknown key '" + std::string{key.str()} + "'");
        }
    }
    return tableOf(node);
}

void read(const toml::node& node, std::string& text)
{
    text = expect<std::string>(node, "a text").get();
}

void read(const toml::node& node, bool& truth)
{
    truth = expect<bool>(node, "true or false").get();
}

void read(const toml::node& node, int& number)
{
    // value<int>() alone would also take 2.0, so the type is tested too. It is empty for a number
    // that does not fit, such as 3000000000.
    if (!node.is_integer() || !node.value<int>()) {
        reject(node, "expected a whole number");
    }
    number = node.value_or(0);
}

void read(const toml::node& node, double& number)
{
    // Whole numbers are welcome here: 25 gives 25.0. A wrong type becomes NAN, so one test refuses
    // it together with TOML's own inf and nan.
    number = node.value<double>().value_or(NAN);
    if (!std::isfinite(number)) {
        reject(node, "expected a finite number");
    }
}

// An absent key leaves the value alone. This makes the layers work: if an included file sets a
// board's revision to 3 and the including one gives only its hardware_id, the revision stays 3.
template <class Value>
void readIfGiven(const toml::table& table, const char* key, Value& value)
{
    if (const toml::node* node = table.get(key)) {
        read(*node, value);
    }
}

int numberKey(const toml::key& key, const toml::node& value)
{
    const std::string_view text = key.str();
    int number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    if (error != std::errc{} || end != text.end()) {
        reject(value, "'" + std::string{text} + "' is not a routine number or a record index");
    }
    return number;
}

void readBoards(const toml::node& boards, Profile& profile)
{
    for (const auto& [name, node] : tableOf(boards, {"RF", "BB", "MW"})) {
        const toml::table& table = tableOf(node, {"revision", "hardware_id"});
        // Creates the board if need be, so an empty table is enough to fit one.
        Profile::Board& board = profile.boards[std::string{name.str()}];
        readIfGiven(table, "revision", board.revision);
        readIfGiven(table, "hardware_id", board.hardwareId);
    }
}

void readOptions(const toml::node& options, Profile& profile)
{
    // A list replaces the earlier one as a whole, whereas boards and errors are merged by name.
    profile.options.clear();
    for (const toml::node& code : expect<toml::array>(options, "a list of option codes")) {
        profile.options.insert(expect<std::string>(code, "an option code").get());
    }
}

void readBench(const toml::node& bench, Profile& profile)
{
    const toml::table& table = tableOf(bench, {"power_meter", "analyzer", "w_series_sensor"});
    readIfGiven(table, "w_series_sensor", profile.wSeriesSensor);
    readIfGiven(table, "power_meter", profile.powerMeterPlugged);
    readIfGiven(table, "analyzer", profile.analyzerPlugged);
}

void readErrors(const toml::node& errors, Profile& profile)
{
    for (const auto& [name, node] : tableOf(errors)) {
        Profile::Error& error = profile.errors[std::string{name.str()}];
        read(node, error.value);
        error.origin = place(node.source());
    }
}

Profile::Limit readLimit(const toml::node& node)
{
    const toml::table& table = tableOf(node, {"nominal", "tolerance", "scaled"});
    // Starts from the defaults and not from an included limit, so a limit is always replaced whole
    // and must give both numbers again.
    Profile::Limit limit;
    readIfGiven(table, "nominal", limit.nominal);
    readIfGiven(table, "tolerance", limit.tolerance);
    readIfGiven(table, "scaled", limit.scaled);
    if (!table.contains("nominal") || !table.contains("tolerance") || limit.tolerance < 0.0) {
        reject(node, "a limit needs a nominal value and a tolerance that is not negative");
    }
    return limit;
}

void readLimits(const toml::node& limits, Profile& profile)
{
    for (const auto& [number, records] : tableOf(limits)) {
        for (const auto& [index, limit] : tableOf(records)) {
            // TOML keys are text, even when they are digits: key 2 in the table [limits.110]
            // becomes {110, 2}.
            profile.limits[{numberKey(number, records), numberKey(index, limit)}] = readLimit(limit);
        }
    }
}

void readFile(const toml::table& file, Profile& profile);

/// Each entry names a built-in file, or with a closing slash every one in a folder.
void readIncludes(const toml::node& includes, Profile& profile)
{
    for (const toml::node& entry : expect<toml::array>(includes, "a list of names")) {
        const std::string& name = expect<std::string>(entry, "a name").get();
        bool found = false;
        for (const BuiltinFile& file : kBuiltinFiles) {
            if (file.name == name || (name.ends_with('/') && file.name.starts_with(name))) {
                readFile(toml::parse(file.text, file.name), profile);
                found = true;
            }
        }
        if (!found) {
            reject(entry, "nothing built in is named '" + name + "'");
        }
    }
    // Includes are read before the file's own errors, so every error held at this point came from
    // an include. Those read later keep their origin.
    for (auto& [name, error] : profile.errors) {
        error.origin.clear();
    }
}

/// What the file says goes over what the profile holds so far.
void readFile(const toml::table& file, Profile& profile)
{
    using Reader = void (*)(const toml::node&, Profile&);
    // "include" must stay first: later, it would overwrite the file's own values and clear the
    // origins of its own errors.
    constexpr std::pair<const char*, Reader> kSections[] = {
        {"include", readIncludes}, {"boards", readBoards}, {"options", readOptions},
        {"bench", readBench},      {"errors", readErrors}, {"limits", readLimits},
    };
    tableOf(file, {"include", "model", "temperature", "boards", "options", "bench", "errors", "limits"});
    for (const auto& [key, reader] : kSections) {
        if (const toml::node* node = file.get(key)) {
            reader(*node, profile);
        }
    }
    readIfGiven(file, "model", profile.model);
    readIfGiven(file, "temperature", profile.celsius);
}

toml::table parse(const std::string& nameOrPath)
{
    std::string names;
    for (const BuiltinFile& file : kBuiltinFiles) {
        // A built-in name wins over a file of the same name in the current folder; "./" before the
        // name reaches the file.
        if (file.name == nameOrPath) {
            return toml::parse(file.text, file.name);
        }
        if (file.name.find('/') == std::string_view::npos) {
            names += std::string{file.name} + ", ";
        }
    }
    if (std::error_code ignored; !std::filesystem::is_regular_file(nameOrPath, ignored)) {
        throw InputError{"unknown instrument '" + nameOrPath + "': give one of " + names + "or a profile's file"};
    }
    return toml::parse_file(nameOrPath);
}

} // namespace

Profile Profile::load(const std::string& nameOrPath)
{
    Profile profile;
    // Also catches syntax errors in included files, which are parsed further down inside
    // `readFile`.
    try {
        readFile(parse(nameOrPath), profile);
    } catch (const toml::parse_error& error) {
        throw InputError{place(error.source()) + ": " + std::string{error.description()}};
    }
    // Tested last, since the board may come from an include. `rfHardwareId` relies on it: its `at`
    // would throw without the board.
    if (!profile.hasBoard("RF")) {
        throw InputError{nameOrPath + ": a profile needs [boards.RF]"};
    }
    return profile;
}

} // namespace sim
