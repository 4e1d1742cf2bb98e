#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

/// Thrown by a handler, or by Arguments on its behalf, to refuse a command.
struct BadCommand : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The comma-separated parameters of a command. Each accessor refuses one that is missing or of the wrong kind.
class Arguments {
public:
    Arguments(std::string_view text, int suffix);

    int size() const { return static_cast<int>(m_values.size()); }

    /// The number that followed a mnemonic marked with '#'; 1 when there was none.
    int suffix() const { return m_suffix; }

    /// Without its quotes.
    const std::string& text(int index = 0) const;
    /// Decimal or #H hexadecimal, with an optional unit: Hz, dBm, dB, s, ps.
    double number(int index = 0) const;
    int integer(int index = 0) const;
    /// ON, OFF, 1 or 0.
    bool boolean(int index = 0) const;
    /// The place in the list of the mnemonic given, such as choice({"MINimum", "MAXimum"}).
    int choice(std::initializer_list<std::string_view> mnemonics, int index = 0) const;

private:
    std::vector<std::string> m_values;
    int m_suffix;
};

/// A SCPI parser, for the instrument and for the bench instruments.
///
/// A pattern spells each mnemonic with its short form in capitals, puts optional ones in brackets and marks a numeric
/// suffix with '#': "[SOURce]:FM:STATe", "SENSe#:FREQuency". A command may use either form in any case, with or
/// without a leading colon and a line end. Semicolons separate commands, each of which starts at the root.
class CommandParser {
public:
    void addCommand(std::string_view pattern, std::function<void(const Arguments&)> handler);
    /// `pattern` ends in '?'. The parser adds the line end to the handler's reply.
    void addQuery(std::string_view pattern, std::function<std::string(const Arguments&)> handler);

    /// A command that sets `value` and the query that reads it; `changed` follows each command.
    void addSetting(std::string_view pattern, bool& value, const std::function<void()>& changed = {});
    void addSetting(std::string_view pattern, double& value, const std::function<void()>& changed = {});

    /// Nothing when the line was accepted; else why it was refused. Any reply that was not read is lost.
    std::optional<std::string> execute(std::string_view line);

    /// The reply to the last query, once; empty when there is none.
    std::string takeReply();

private:
    struct Mnemonic {
        std::string spelling;
        bool optional;
        bool takesSuffix;
    };

    struct Entry {
        std::vector<Mnemonic> path;
        bool isQuery;
        std::function<std::string(const Arguments&)> handler;
    };

    struct Match {
        std::size_t entry;
        int suffix;
    };

    static std::optional<int> matchPath(const Entry& entry, const std::vector<std::string_view>& words);
    Match find(std::string_view header);
    void executeOne(std::string_view command);

    std::vector<Entry> m_entries;
    std::map<std::string, Match, std::less<>> m_knownHeaders;
    std::string m_reply;
};

/// A number as an instrument sends it: +1.00000000000000E+09.
std::string scpiNumber(double value);

} // namespace sim
