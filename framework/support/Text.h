#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

/// A text in a buffer of Size bytes. It is always terminated: what does not fit is cut.
/// The compiler checks every format, and rejects one that is not a literal.
template <std::size_t Size>
class Text {
public:
    Text() = default;

    [[gnu::format(printf, 2, 3)]] explicit Text(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        appendList(format, arguments);
        va_end(arguments);
    }

    /// Takes `text` as it stands; a null pointer gives the empty text.
    static Text copyOf(const char* text) { return Text{"%s", text != nullptr ? text : ""}; }

    [[gnu::format(printf, 2, 3)]] Text& append(const char* format, ...)
    {
        va_list arguments;
        va_start(arguments, format);
        appendList(format, arguments);
        va_end(arguments);
        return *this;
    }

    [[gnu::format(printf, 2, 0)]] void appendList(const char* format, va_list arguments)
    {
        const std::size_t used = length();
        std::vsnprintf(m_chars + used, Size - used, format, arguments);
    }

    void cutTo(std::size_t maxLength)
    {
        if (maxLength < Size) {
            m_chars[maxLength] = '\0';
        }
    }

    const char* c_str() const { return m_chars; }
    std::size_t length() const { return std::strlen(m_chars); }
    bool empty() const { return m_chars[0] == '\0'; }
    bool operator==(const char* other) const { return std::strcmp(m_chars, other) == 0; }

    /// For the host to fill with at most Size - 1 bytes, which leaves the terminator alone.
    char* data() { return m_chars; }

private:
    char m_chars[Size]{};
};

/// A buffer that is handed to the host as Size bytes and stays terminated even when the host fills them all.
template <std::size_t Size>
using HostText = Text<Size + 1>;
