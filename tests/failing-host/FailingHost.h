#pragma once

#include "tests/support/Rig.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// The kinds of host call at which something can go wrong. Each kind is counted on its own.
enum class Site { Call, ArrayCall, Poll, Prompt, Reading, Reply };

struct Mishap {
    Site site;
    int nth = 1;          ///< of the site's calls, from 1
    bool lasting = false; ///< from then on
    int button = 0;       ///< the answer at a Prompt
    double value = 0.0;   ///< of a Reading
    std::string text;     ///< of a Reply; cut to the module's buffer
};

/// Stands between a module and a rig, lets mishaps happen, and watches what the module makes of them.
class FailingHost final : public ForwardingHost {
public:
    struct Observed {
        /// Each call of a site, as a text that leaves its numbers out.
        std::map<Site, std::vector<std::string>> calls;
        std::set<std::string> arraysOpened;
        /// Read before the module wrote them.
        std::set<std::string> arraysRead;
        /// First read, and last written with the value that was read: the ones on a self-test's list.
        std::set<std::string> latchesPutBack;
        int hostCalls = 0;
        int starts = 0;
        /// Why a pass that was reported should not have been.
        std::vector<std::string> falsePasses;
    };

    /// An adjustment polls once more in its end step, when its verdict stands.
    FailingHost(Rig& rig, bool adjustments)
        : ForwardingHost{&rig.host}, m_rig{&rig}, m_pollsInEndStep{adjustments ? 1 : 0}
    {}

    /// `story` is printed should the routine never end.
    void prepareRun(Rig& rig, std::vector<Mishap> mishaps, std::string story);
    const Observed& observed() const { return m_run.observed; }

    void operationStarted(int number) override;
    void operationFinished(OperationStatusEnum status) override;
    void recordTestResult(const char* name, double value, double lower, double upper) override;
    void writeResultText(const char* text) override;
    int promptOperator(const char* message, const char* button1, const char* button2, const char* button3,
                       const char* button4, const char* button5) override;

    void setLatch(const char* latch, uint32_t value) override;
    uint32_t readLatch(const char* latch) override;
    double readAbusPoint(const char* point, int averages, int periodUsec) override;

    bool sendScpi(const char* text, int length) override;
    int readScpi(char* buffer, int size) override;
    bool writeRemote(RemoteInstrumentEnum device, const char* text, int length) override;
    int readRemote(RemoteInstrumentEnum device, char* buffer, int size) override;

    bool openCalArray(const char* name, int* handle) override;
    void readCalArrayValue(int handle, int index, double* value) override;
    void writeCalArrayValue(int handle, int index, const double* value) override;
    void getCalArrayLength(int handle, int* count) override;
    bool resizeCalArray(int handle, int count) override;
    bool storeCalArrays() override;

    bool setFlag(const char* name, const char* value) override;
    bool presetInstrument() override;
    bool getTestLimits(int number, int index, double* lower, double* upper) override;
    bool connectRemote(RemoteInstrumentEnum device) override;
    bool disconnectRemote(RemoteInstrumentEnum device) override;
    bool openLogfile(const char* name, LogfileOpenModeEnum mode) override;
    int writeLogfile(const char* text) override;
    bool closeLogfile() override;

private:
    struct Run {
        std::vector<Mishap> mishaps;
        std::string story;
        Observed observed;
        bool callsFail = false;
        bool abortPressed = false;
        int pollsThatSawAbort = 0;
        bool abortAnswered = false;
        std::vector<std::string> recordsOutOfLimits;
        std::map<std::string, std::optional<uint32_t>> firstRead; ///< nothing for a latch that was written first
        std::set<std::string> arraysWritten;
        std::map<std::string, int> timesAsked;
        std::map<int, std::string> arrayNames;
        std::string lastCommand;
        std::string lastRemoteCommand;
    };

    FirmwareInterface& next() override;

    /// Counts a call, and gives the mishap that strikes it, if any.
    const Mishap* reach(Site site, const std::string& call);
    bool works(const std::string& call, Site site = Site::Call);
    bool arrayAccessWorks(const std::string& operation, int handle);
    int deliver(const std::string& command, char* buffer, int size, int count);

    Rig* m_rig;
    int m_pollsInEndStep;
    Run m_run;
};
