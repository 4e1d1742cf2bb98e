#pragma once

#include "simulator/circuits/Backplane.h"
#include "tests/support/ForwardingHost.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

/// Stands between a module and the simulated firmware and spoils the calls that a test picks. It also keeps the log.
class TamperingHost final : public ForwardingHost {
public:
    using Picker = std::function<bool(const std::string& text)>;

    TamperingHost(FirmwareInterface& firmware, sim::Backplane& backplane)
        : ForwardingHost{&firmware}, m_backplane{backplane}
    {}

    // Commands and replies are those of the instrument's own parser and of the bench instruments alike.
    Picker refuseCommand;
    /// An empty result is no reply.
    std::function<std::string(const std::string& command, const std::string& reply)> rewriteReply;
    std::function<double(const std::string& point, double volts)> rewriteReading;
    /// These two pick arrays by name. A write that fails leaves the element alone and queues an error.
    Picker refuseArray;
    Picker failArrayWrite;
    bool refuseStore = false;

    /// All that was written to log files.
    std::string log;

    bool sendScpi(const char* text, int length) override;
    int readScpi(char* buffer, int size) override;
    bool writeRemote(RemoteInstrumentEnum device, const char* text, int length) override;
    int readRemote(RemoteInstrumentEnum device, char* buffer, int size) override;
    double readAbusPoint(const char* point, int averages, int periodUsec) override;
    bool openCalArray(const char* name, int* handle) override;
    void writeCalArrayValue(int handle, int index, const double* value) override;
    bool storeCalArrays() override;
    int writeLogfile(const char* text) override;

private:
    static constexpr int kOwnParser = -1;

    bool admit(int channel, const char* command);
    int rewrite(int channel, char* buffer, int size, int count);

    sim::Backplane& m_backplane;
    std::map<int, std::string> m_lastCommand;
    std::map<int, std::string> m_arrayNames;
};

/// Picks the commands or names that hold `part`.
inline TamperingHost::Picker containing(std::string part)
{
    return [part = std::move(part)](const std::string& text) { return text.find(part) != std::string::npos; };
}

/// For rewriteReply: `reply` to the commands that hold `part`.
inline auto replyTo(std::string part, std::string reply)
{
    return [picks = containing(std::move(part)), reply = std::move(reply)](
               const std::string& command, const std::string& original) { return picks(command) ? reply : original; };
}
