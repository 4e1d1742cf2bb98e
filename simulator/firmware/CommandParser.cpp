/*
 * Matches text commands against registered patterns and calls their handlers with the parsed
 * arguments. execute() splits a line at semicolons; executeOne() separates the header from the
 * parameters, and find() looks up the entry. Handlers and lookups report trouble by throwing
 * BadCommand, which execute() turns into a returned message. A query's reply waits in the parser
 * until takeReply() collects it.
 */
#include "simulator/firmware/CommandParser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace sim {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trim(std::string_view text)
{
    // For a text of blanks alone the search gives npos; the minimum turns that into the full
    // length, leaving an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

/// Splits at every separator outside quotes, and trims the pieces.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    char openQuote = '\0';
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (openQuote != '\0') {
            // Only the character that opened a quotation closes it, so an apostrophe inside double
            // quotes is plain text. An unclosed quotation runs to the end.
            openQuote = text[i] == openQuote ? '\0' : openQuote;
        } else if (isQuote(text[i])) {
            openQuote = text[i];
        } else if (text[i] == separator) {
            pieces.push_back(trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last piece is added even when empty, so the result has at least one element. The pieces
    // are views into the caller's text.
    pieces.push_back(trim(text.substr(start)));
    return pieces;
}

bool sameLetters(std::string_view a, std::string_view b)
{
    // std::toupper is undefined for negative values, hence the unsigned parameters.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

bool spells(std::string_view word, std::string_view mnemonic)
{
    // The capitals at the start are the short form: FREQuency accepts FREQ and FREQUENCY in any
    // case, but not FREQU.
    const std::string_view shortForm = mnemonic.substr(0, mnemonic.find_first_of("abcdefghijklmnopqrstuvwxyz"));
    return sameLetters(word, mnemonic) || sameLetters(word, shortForm);
}

/// Takes `c` off the end of the text when it stands there.
bool removeLast(std::string_view& text, char c)
{
    const bool found = text.ends_with(c);
    text.remove_suffix(found ? 1 : 0);
    return found;
}

} // namespace

Arguments::Arguments(std::string_view text, int suffix) : m_suffix{suffix}
{
    // split() would give one empty piece here, which would count as a parameter.
    if (trim(text).empty()) {
        return;
    }
    for (const std::string_view value : split(text, ',')) {
        const bool quoted = value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
        m_values.emplace_back(quoted ? value.substr(1, value.size() - 2) : value);
    }
}

const std::string& Arguments::text(int index) const
{
    if (index >= size()) {
        throw BadCommand{"missing parameter"};
    }
    return m_values[index];
}

double Arguments::number(int index) const
{
    constexpr std::string_view kUnits[] = {"", "Hz", "dBm", "dB", "s", "ps"};
    // strtod reads hexadecimal after "0x", so "#H1F" becomes "0x1F" and gives 31.
    const std::string digits = text(index).starts_with("#H") ? "0x" + text(index).substr(2) : text(index);
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    const auto follows = [&](std::string_view unit) { return sameLetters(trim(end), unit); };
    // A unit is checked and then dropped without scaling: "10 dBm" gives 10, while "1 MHz" is
    // refused. The empty unit admits a bare number, and the first test stops a unit without digits
    // from passing as 0.
    if (end == digits.c_str() || !std::isfinite(value) || std::none_of(std::begin(kUnits), std::end(kUnits), follows)) {
        throw BadCommand{"not a number"};
    }
    return value;
}

int Arguments::integer(int index) const
{
    const double value = std::round(number(index));
    // Converting a double beyond the range of int is undefined, so the check must precede the
    // cast.
    if (std::abs(value) > INT_MAX) {
        throw BadCommand{"number out of range"};
    }
    return static_cast<int>(value);
}

bool Arguments::boolean(int index) const
{
    // The words for true stand at the odd positions 1 and 3, so the order of this list matters.
    return choice({"OFF", "ON", "0", "1"}, index) % 2 == 1;
}

int Arguments::choice(std::initializer_list<std::string_view> mnemonics, int index) const
{
    const auto* found =
        std::find_if(mnemonics.begin(), mnemonics.end(), [&](auto mnemonic) { return spells(text(index), mnemonic); });
    if (found == mnemonics.end()) {
        throw BadCommand{"illegal parameter value"};
    }
    return static_cast<int>(found - mnemonics.begin());
}

void CommandParser::addCommand(std::string_view pattern, std::function<void(const Arguments&)> handler)
{
    // A command is stored as an entry without '?', whose empty reply executeOne() ignores.
    addQuery(pattern, [handler = std::move(handler)](const Arguments& arguments) {
        handler(arguments);
        return std::string{};
    });
}

void CommandParser::addQuery(std::string_view pattern, std::function<std::string(const Arguments&)> handler)
{
    // Taking off the '?' also shortens the pattern, so it must happen before the split below.
    Entry entry{{}, removeLast(pattern, '?'), std::move(handler)};
    for (std::string_view word : split(pattern, ':')) {
        // Marks come off from the outside in: "[OUTPut#]" loses ']', then '#', and then its
        // opening bracket. Brackets enclose a single word, without the colon.
        const bool optional = removeLast(word, ']');
        const bool takesSuffix = removeLast(word, '#');
        entry.path.push_back({std::string{word.substr(optional ? 1 : 0)}, optional, takesSuffix});
    }
    m_entries.push_back(std::move(entry));
}

void CommandParser::addSetting(std::string_view pattern, bool& value, const std::function<void()>& changed)
{
    // The variable is held by reference and must outlive the parser's use of it. A bad argument
    // throws before the assignment, so the old value stays and `changed` is not called.
    addCommand(pattern, [&value, changed](const Arguments& arguments) {
        value = arguments.boolean();
        if (changed) {
            changed();
        }
    });
    addQuery(std::string{pattern} + '?', [&value](const Arguments&) { return value ? "1" : "0"; });
}

void CommandParser::addSetting(std::string_view pattern, double& value, const std::function<void()>& changed)
{
    addCommand(pattern, [&value, changed](const Arguments& arguments) {
        value = arguments.number();
        if (changed) {
            changed();
        }
    });
    addQuery(std::string{pattern} + '?', [&value](const Arguments&) { return scpiNumber(value); });
}

std::optional<std::string> CommandParser::execute(std::string_view line)
{
    m_reply.clear();
    try {
        for (const std::string_view command : split(line, ';')) {
            // Commands run as they are reached: a refusal stops the rest of the line, but those
            // before it keep their effect.
            executeOne(command);
        }
    } catch (const BadCommand& refusal) {
        return refusal.what() + (" in '" + std::string{trim(line)} + "'");
    }
    return std::nullopt;
}

std::string CommandParser::takeReply()
{
    return std::exchange(m_reply, {});
}

void CommandParser::executeOne(std::string_view command)
{
    // Empty pieces, as after a closing semicolon, are allowed.
    if (command.empty()) {
        return;
    }
    const std::string_view header = command.substr(0, command.find_first_of(kBlanks));
    const auto [index, suffix] = find(header);
    const std::string reply = m_entries[index].handler(Arguments{command.substr(header.size()), suffix});
    if (m_entries[index].isQuery) {
        // A later query in the same line replaces the reply of an earlier one.
        m_reply = reply + '\n';
    }
}

CommandParser::Match CommandParser::find(std::string_view header)
{
    // Headers are remembered as typed, to skip the search next time. The stored index stays right
    // because entries are only appended.
    if (const auto known = m_knownHeaders.find(header); known != m_knownHeaders.end()) {
        return known->second;
    }
    std::string_view path = header.substr(header.starts_with(':') ? 1 : 0);
    const bool isQuery = removeLast(path, '?');
    const auto words = split(path, ':');

    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // The first entry that fits wins, so the order of registration decides between overlapping
        // patterns.
        if (const auto suffix = matchPath(m_entries[i], words); suffix && m_entries[i].isQuery == isQuery) {
            return m_knownHeaders[std::string{header}] = {i, *suffix};
        }
    }
    throw BadCommand{"unknown command"};
}

/// The numeric suffix, when the words follow the entry's path.
std::optional<int> CommandParser::matchPath(const Entry& entry, const std::vector<std::string_view>& words)
{
    // The suffix is 1 unless a numbered word gives another; with several, the last counts.
    int suffix = 1;
    auto word = words.begin();
    for (const Mnemonic& mnemonic : entry.path) {
        // When the words run out, an empty one stands in, so remaining optional mnemonics can be
        // passed over.
        std::string_view letters = word != words.end() ? *word : "";
        const bool numbered =
            mnemonic.takesSuffix && !letters.empty() && letters.back() >= '0' && letters.back() <= '9';
        // For "[SOURce]:POWer#" and "POW2", SOURce does not fit and is skipped without using the
        // word; POWer then fits "POW" and the suffix becomes 2.
        if (spells(letters.substr(0, letters.size() - (numbered ? 1 : 0)), mnemonic.spelling)) {
            suffix = numbered ? letters.back() - '0' : suffix;
            ++word;
        } else if (!mnemonic.optional) {
            return std::nullopt;
        }
    }
    // Words left over mean that the header is longer than the path, so it does not match.
    return word == words.end() ? std::optional{suffix} : std::nullopt;
}

std::string scpiNumber(double value)
{
    char text[32];
    // 1 becomes "+1.00000000000000E+00"; even a three-digit exponent needs just 22 characters.
    std::snprintf(text, sizeof text, "%+.14E", value);
    return text;
}

} // namespace sim
