#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/FunctionRef.h"
#include "framework/support/Numbers.h"
#include "framework/support/Text.h"

#include <optional>

/// A reply of at most Size bytes, from the command parser or a bench instrument.
/// One that did not arrive is the empty text and holds no number.
template <int Size>
class Reply {
public:
    using Reader = FunctionRef<int(char* buffer, int size)>;

    /// Reads once. After a refused query (`asked` false) it still reads, but what comes answers something else and
    /// is dropped.
    explicit Reply(Reader read, bool asked = true)
    {
        const int count = read(m_text.data(), Size);
        m_arrived = asked && count > 0;
        m_text.cutTo(m_arrived ? count : 0);
    }

    bool arrived() const { return m_arrived; }
    const char* c_str() const { return m_text.c_str(); }
    bool operator==(const char* text) const { return m_text == text; }

    std::optional<int> integer() const { return leadingInteger(c_str()); }
    std::optional<double> number() const { return leadingNumber(c_str()); }

private:
    HostText<Size> m_text;
    bool m_arrived = false;
};

/// Reads the command parser's reply straight from the host, reporting nothing.
template <int Size>
Reply<Size> readReply(FirmwareInterface& fi, bool asked = true)
{
    return Reply<Size>{[&](char* buffer, int size) { return fi.readScpi(buffer, size); }, asked};
}

/// Sends a query and reads its reply straight through the host, reporting nothing.
template <int Size>
Reply<Size> query(FirmwareInterface& fi, const char* text)
{
    return readReply<Size>(fi, fi.sendScpi(text, -1));
}
