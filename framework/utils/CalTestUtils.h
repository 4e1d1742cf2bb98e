#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/registry/CalTestParameters.h"
#include "framework/remote/ConnectionState.h"
#include "framework/support/Reply.h"
#include "framework/support/Text.h"
#include "framework/utils/DiagnosticFlagsEnum.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

class FindMinMax_Iteration;
class Meas;
class MinimizeOffset_Iteration;

enum DataStorageType : int {
    STORAGE_REPORT = 0,  ///< the host's result report
    STORAGE_LOGFILE = 1, ///< the routine's log file
};

/// The static services of every routine. Each module has its own copy of their state.
/// Each section names the source file that holds it.
class CalTestUtils {
public:
    CalTestUtils();
    virtual ~CalTestUtils() = default;

    // ---- Module identity (Identity.cpp) -----------------------------------------------------------------------------

    /// Must come before any other operation.
    static void setFirmwareInterface(FirmwareInterface* fi);
    static FirmwareInterface* getFirmwareInterface();

    static void setModuleName(const char* text);
    static void setModuleDesc(const char* text);
    static void setModuleVersion(const char* text);
    static const char* getModuleName();
    static const char* getModuleDesc();
    static const char* getModuleVersion();

    /// Returns all static state to that of a library that was just mapped.
    static void resetState();

    // ---- Diagnostic flags (Flags.cpp) -------------------------------------------------------------------------------

    using FlagText = Text<20>;

    /// Asks the host every time. A name outside the flag table and an unknown value read OFF; a sensor channel that
    /// is off reads as its default channel.
    static DiagnosticFlagsEnum getFlagEnum(const char* name);
    static bool setFlagEnum(const char* name, DiagnosticFlagsEnum value);
    static bool flagEnumToString(DiagnosticFlagsEnum value, FlagText& text);
    static DiagnosticFlagsEnum stringToFlagEnum(const char* text);
    static bool isValidFlag(const char* name);
    static const char* getFlagNames(int index);
    static int getNumFlags();

    // ---- Log file (Logfile.cpp) -------------------------------------------------------------------------------------

    /// Starts the routine's log file anew. False when logging is off or the host cannot open the file.
    static bool writeLogfileHeader(const CalTestParameters& params);
    /// Appends `text` as it stands when "LogfileEnable" admits the level; 0 when nothing was written.
    static int writeLogfileText(DiagnosticFlagsEnum level, const char* text);
    static bool writeLogfileFooter(const CalTestParameters& params, bool passed);

    /// Reports an error in the operation named `where`, and stops for the operator when the flags ask for it.
    /// `fail` adds a banner; the verdict stays the caller's business.
    static void logErrorMessage(const char* where, const char* details, bool fail);

    static int setTimingMarkerMsec();
    static int getTimingMarkerMsec();

    // ---- The instrument's own command parser (Source.cpp) -----------------------------------------------------------

    /// These two report a refusal or a missing reply. The host's channel has no time-out, so `timeoutSec` is unused.
    static bool writeScpiSource(const char* text, double timeoutSec = 2.0);
    static int readScpiSource(char* buffer, int size, double timeoutSec = 2.0);

    /// writeScpiSource, then a read straight from the host: only a refusal is reported.
    template <int Size>
    static Reply<Size> askSource(const char* text)
    {
        return readReply<Size>(*m_fi, writeScpiSource(text));
    }

    /// writeScpiSource, then readScpiSource: a missing reply is reported too.
    template <int Size>
    static Reply<Size> askSourceReporting(const char* text)
    {
        const bool asked = writeScpiSource(text);
        return Reply<Size>{[](char* buffer, int size) { return readScpiSource(buffer, size); }, asked};
    }

    /// Empties the error queue into the log; true when it held errors.
    static bool checkInstErrors();
    static Reply<800> getInstError();

    /// In Hz; 0 when the instrument gave no number.
    static double getDutMaxFreq();
    static double getDutMinFreq();

    // ---- Operator prompts (Prompts.cpp) -----------------------------------------------------------------------------

    /// The position of the button pressed, from 1; `defaultButton` at once under "FullAutomation".
    static int promptUser(const char* message, const char* b1, const char* b2, const char* b3, const char* b4,
                          const char* b5, int defaultButton);
    /// For more than five answers, shown four to a page. The result is the position in the whole list, from 1.
    static int promptUser(const char* message, std::span<const char* const> labels, int defaultChoice, int page);

    // ---- Routine begin and end (BeginEnd.cpp) -----------------------------------------------------------------------
    // Each result says whether every step worked, the log file included: it is false while logging is off, and is
    // never the verdict. After an abort the log's footer says FAIL, and the host is told that a self-test was aborted
    // and that an adjustment failed.

    static bool selfTestBegin(const CalTestParameters& params);
    static bool selfTestEnd(const CalTestParameters& params, bool passed);
    static bool calTestBegin(const CalTestParameters& params, bool preset);
    /// The same, with the log header's outcome apart in `headerWritten`: the result is that of the other steps.
    static bool calTestBegin(const CalTestParameters& params, bool preset, bool& headerWritten);
    /// After a pass, `flush` stores the arrays; a store that fails fails the adjustment. After a failure they are
    /// reloaded, or stored when "CalFlushOnFail" is ON and there was no abort. `refresh` puts the arrays in RAM into
    /// effect.
    static bool calTestEnd(const CalTestParameters& params, bool passed, bool preset, bool refresh, bool flush);
    /// The same, leaving in `passed` the verdict that the host was given.
    static bool calTestEndWithVerdict(const CalTestParameters& params, bool& passed, bool preset, bool refresh,
                                      bool flush);

    /// Back to the user's own error queue, for a routine that ends in neither of the two ways above.
    static void selectPrimaryErrorQueue();

    static void waitMsec(int msec);

    // ---- Verdicts, result records and the pause (Verdicts.cpp) ------------------------------------------------------
    // A datum passes when lower <= datum <= upper, so one that is not a number fails. The forms that take an index
    // ask the host for the limits and fail without them; the _deltaScale forms read them as (nominal, delta).

    using RecordLine = Text<80>;

    static const char* generateRecordString(double datum, double lower, double upper, const char* name,
                                            RecordLine& out);

    static bool testCompare(double datum, double lower, double upper, const char* name);
    static bool testCompare(int number, int index, double datum, const char* name);
    static bool testCompare_deltaScale(int number, int index, double datum, const char* name, double scale);

    /// Writes the record line to the result report; true for a pass.
    static bool testRecord(double datum, double lower, double upper, const char* name);
    /// Hand the result to the host; true when the limits exist.
    static bool testRecord(int number, int index, double datum, const char* name);
    static bool testRecord_deltaScale(int number, int index, double datum, const char* name, double scale);

    /// Clear the three answers, then pause for the operator when the flags ask for it.
    static void testPauseForFlag(const CalTestParameters& params, double datum, double lower, double upper,
                                 const char* name, bool& repeatCond, bool& repeatTest, bool& abort);
    static void testPauseForFlag(const CalTestParameters& params, int index, double datum, const char* name,
                                 bool& repeatCond, bool& repeatTest, bool& abort);
    static void testPauseForFlag_deltaScale(const CalTestParameters& params, int index, double datum, const char* name,
                                            double scale, bool& repeatCond, bool& repeatTest, bool& abort);

    // ---- Progress and abort (Progress.cpp) --------------------------------------------------------------------------
    // Every progress report polls the front panel and returns true after an abort, which stays set until the
    // routine's end operation.

    static bool setPercentComplete(double percent);
    static bool incPercentComplete(double step);
    static bool incPercentComplete();
    static double getPercentComplete();
    static double getPercentCompleteMax();
    static void setPercentCompleteInc(double step);
    static void setPercentCompleteMax(double max);

    static bool abortRequested();
    /// Does not ask the instrument.
    static bool getAbortStatus();
    static void resetAbortStatus();
    static void setAbortStatus();

    // ---- Array tables (ArrayTables.cpp) -----------------------------------------------------------------------------
    // False, with nothing written to either destination, while logging is off.

    struct Column {
        const char* name;
        const double* values; ///< at least as many as the table has rows
    };

    static bool writeArrayToFile(DataStorageType destination, const char* title, const double* values, int count);
    /// Two to seven parallel arrays.
    static bool writeArrayToFile(DataStorageType destination, std::initializer_list<Column> columns, int count,
                                 bool delimited);

    // ---- Latches, boards and options (Boards.cpp) -------------------------------------------------------------------

    /// `values` has a slot for each name. Recall runs in reverse order. Both pass over "RF: POWER_LIMIT_DAC" on the
    /// RF boards that lack it.
    static void saveLatches(std::span<const char* const> names, uint32_t* values);
    static void recallLatches(std::span<const char* const> names, const uint32_t* values);

    /// Writes, reads back and logs; true when the two agree.
    static bool testLatch(const char* name, uint32_t value);
    /// A test that did not run, or gave no count, counts one failure.
    static bool testOxbMemory(uint32_t address, int length, int width, bool flag, int& failures);

    /// Asked of the host every time.
    static int getHwId(const char* board);
    static int getOfRev(const char* board);

    /// Asked of the host once a load.
    static bool isDigital();
    static bool isMw();
    static bool isRf();
    static int getFrequencyOption(); ///< 0 (none) to 5
    static int getBBGenOption();     ///< 0 (none) to 3

    static bool optionPresent(const char* code);
    static bool isUnleveled();
    static bool isFirmwareLetterT();

    // ---- Section set-up (Sections.cpp) ------------------------------------------------------------------------------

    static void initReference();
    static void initOutput();
    static void initAttenuator();

    /// In 5 dB steps; -1 is the RF attenuator's bypass. Any other value is reported and leaves the latch alone.
    static bool attenControl(int dB);
    static bool rfAttenControl(int dB);
    static bool mwAttenControl(int dB);
    static bool checkAttenuationLevel(int dB, double freqHz);

    static void rfBypass(bool on);
    static void setupSynthFiltersDividers(double hz);
    static void setupOxbellineFilters(double hz);
    /// `offset` adds the 1 GHz by which the heterodyne band is mixed down. False when the command is refused.
    static bool setSynthFreq(double hz, bool offset);
    static void setALCDetBw(double bandwidthHz);

    /// The reference divider's N.f; nothing when the instrument gave no number.
    static std::optional<double> getRefNf();
    /// The microwave -9 V temperature-sensor voltage.
    static double getN9vPtat();

    // ---- Numbers (Numeric.cpp) --------------------------------------------------------------------------------------

    /// Rounds to a multiple of 10^exponent, halves away from zero: -3 rounds to a thousandth. Never gives -0.
    static double pround(double x, int exponent);
    static double applyResolution(double x, double resolution);

    /// The two limits may come in either order. Not-a-number passes through.
    static double clip(double x, double a, double b);
    static int clip(int x, int a, int b);

    static double maxValue(double a, double b);
    static double minValue(double a, double b);
    /// `values` must not be empty. `index` receives the place of the first smallest element.
    static double maxValue(std::span<const double> values);
    static double minValue(std::span<const double> values);
    static double minValue(std::span<const double> values, int& index);

    /// +1 for 0.
    static int sgn(double x);
    static bool checkLimits(double x, double lower, double upper);
    /// A safe divisor: x pushed away from zero to a magnitude of at least |minimum|.
    static double denom(double x, double minimum);

    static double dbToLinear(double x, bool power);
    static double linearToDb(double x, bool power);

    /// Extrapolates, with a logged warning, when x lies outside [x1, x2].
    static double linearInterpolate(double x, double x1, double y1, double x2, double y2);
    /// Over rising `xs`, holding the end values outside them.
    static double interpolateArray(double x, std::span<const double> xs, std::span<const double> ys);
    /// The lower index of the interval of a rising table that holds `value`; 0 below the table, its size above.
    static int findIndexLowerBound(std::span<const double> table, double value);
    /// The upper index of that interval; the table's size on either side of it.
    static int findIndexUpperBound(std::span<const double> table, double value);

    static void initArray(std::span<double> values, double value);
    static bool intArrayCmp(std::span<const int> a, std::span<const int> b);

    static int checkBit(int value, int bit);
    static int setBit(int value, int bit, bool on);
    static bool isEven(int n);
    /// Copies text[start..end], both included, as far as it exists and fits.
    static void grabSubstring(const char* text, int start, int end, std::span<char> out);

    // ---- Searches (OffsetSearch.cpp, MinMaxSearch.cpp) --------------------------------------------------------------
    // Both store their best setting in the iteration, but leave the hardware at their last trial.
    // For the usual search of one DAC against one test point, see framework/measure/DacSearch.h.

    /// Moves the setting until the reading is within the tolerance of the desired one. True also when that reading
    /// lies between two adjacent settings (OFFSET_BOUNDED). A reading that is not finite fails the search at once.
    static bool minimizeOffset(MinimizeOffset_Iteration& iteration, int& passes, int& errorFlag);
    static void minimizeOffsetUpdateProgress(double reading, double desired, double tolerance, double setting,
                                             double step, double lowerBound, double upperBound);

    /// Brent's method. False, with error flag 1, when the passes ran out or the best reading is not finite.
    static bool findMinMax(FindMinMax_Iteration& iteration, int& passes, int& errorFlag);
    static void findMinMaxUpdateProgress(double passes, double reading, double tolerance, double setting,
                                         double lowerBound, double upperBound);

    // ---- Curve fit (CurveFit.cpp) -----------------------------------------------------------------------------------
    // coef[i] is the coefficient of x to the power i.

    static constexpr int kMaxEquations = 6;

    /// Least squares, up to degree 5. `y` has a value for each x, and `coef` has degree + 1 elements.
    /// Data that are not finite are refused.
    static bool polynomialCurvefit(std::span<const double> x, std::span<const double> y, int degree,
                                   std::span<double> coef);
    /// Overwrites `a` with its factors. A singular system leaves `solution` alone.
    static bool solveLinearEquations(int n, double (*a)[kMaxEquations], const double* b, double* solution);
    static double evaluatePolynomial(std::span<const double> coef, double x, int degree);

    // ---- IQ test circle (IqCircle.cpp) ------------------------------------------------------------------------------

    /// Points 0 to 7 lie on the circle, 45 degrees apart from the positive I axis; 8 is the origin, and 9 is 10 dB
    /// below point 0. `scale` is the radius, from 0.01 to 1 of full scale.
    static bool iqCirclePoint(int point, int waitMsec, double scale);

    /// Each walks the circle, ends at point 7 and combines its readings as MeasTypeDeltaEnum says.
    /// A reading outside the limits is reported and still used.
    static double iqIOffsetDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale, bool sum);
    static double iqQOffsetDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale, bool sum);
    static double iqGainImbDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale);
    static double iqQuadImbDeltaMeas(Meas& meas, double minLimit, double maxLimit, double scale);

    // ---- IQ DC bias and nulling (IqDcBias.cpp, Nulling.cpp) ---------------------------------------------------------

    /// Puts the ALC loop into its search-bias mode and, with `iq`, drives the IQ modulator with a constant bias.
    /// `scaling` is the waveform's runtime scaling in percent. False when a command was refused.
    static bool iqDcBiasSetup(bool iq, double scaling);
    static bool iqDcBiasCleanup(bool iq);

    /// Null the synthesizer's integrator with the pretune DAC, and the ALC integrator with the modulator offset DAC.
    /// A failed search parks the DAC and gives -15 V. A search that ended with a warning gives real values and false.
    static bool zeroIntOutVoltage(int& dac, double& volts);
    static bool zeroLoopInt(int& dac, double& volts);

    /// `channel` is 'I' or 'Q'. Its offset DAC stays at the last trial, which need not be the best one; after a failed
    /// search zeroIQIntOffset sets it to 0.
    static void zeroIQIntOffset(char channel);
    static void minimizeOxbRF(char channel);

    // ---- Calibration arrays (CalArrays.cpp) -------------------------------------------------------------------------
    // Writes reach the host's RAM copy only. An adjustment normally goes through CalArray, which checks what it reads.

    using ArrayName = Text<64>;

    /// `buffer` holds at most 2000 elements. `count` receives how many were read: none of an array that does not fit.
    static bool readCalArray(const char* name, std::span<double> buffer, int& count);
    /// At most 6000 doubles or 2000 floats. One value that is not finite refuses them all.
    static bool writeCalArray(const char* name, std::span<const double> values, bool resize);
    static bool writeCalArray(const char* name, std::span<const float> values, bool resize);
    static bool initAndWriteCalArray(const char* name, std::span<double> values, double value, bool resize);
    /// 0 when the array cannot be opened.
    static int getCalArraySize(const char* name);

    /// The value that belongs to x in a pair of parallel arrays; above the rising `index`, the last one.
    /// Not-a-number when there is no such pair.
    static double getCalArrayElementUsingIndex(double x, std::span<const double> values, std::span<const double> index,
                                               bool interpolate);
    /// Rewrites, in `current` and in the stored array, the elements whose index lies within the limits, from a few new
    /// points in rising order. Interpolated values are rounded to whole numbers, as DAC codes are.
    static bool writeCalArrayUsingIndex(const char* name, std::span<double> current, std::span<const double> newValues,
                                        std::span<const double> newIndex, std::span<const double> arrayIndex,
                                        double lowerLimit, double upperLimit, bool interpolate);

    /// Frequency arrays are stored in kHz.
    static void convertFreqArrayToHz(std::span<double> values);
    /// The level in the middle of the ALC's range, in dBm.
    static double getMIDVernier(double frequencyHz);

    /// An attenuator step is 5 dB; step -1 is the bypass.
    static void setTCdac(int element, int attenStep);
    static const char* getAttenCalArrayName(int attenStep, ArrayName& name);
    /// Puts the board's prefix in front of `name`.
    static const char* getCalArrayName(ArrayName& name);

    // ---- Bench instruments (Remote.cpp) -----------------------------------------------------------------------------
    // A failure is logged with the host's error code and requests an abort. The power meter's failures do so only
    // while logging is on, so callers must heed the result. A read gives the byte count, above 0 when a reply came.

    static bool writeRemotePowerMeter(const char* command, double timeoutSeconds);
    static int readRemotePowerMeter(char* reply, int size, double timeoutSeconds);
    static bool writeRemoteSpecAnalyzer(const char* command, double timeoutSeconds);
    static int readRemoteSpecAnalyzer(char* reply, int size, double timeoutSeconds);

    /// Logs the meaning of a VXI-11 device error code.
    static void printError(int code);

    // ---- Operator hook-up (HookUp.cpp) ------------------------------------------------------------------------------
    // The operations of ConnectionState, on the module's one table.

    static bool connect(ConnectionPathEnum path);
    static bool disconnect(ConnectionPathEnum path);
    static bool prompt(bool force);
    static void clearPaths();

private:
    static constexpr std::array m_flagNames{flag::DiagRoutines,   flag::FullAutomation,  flag::InteractiveDebug,
                                            flag::LogfileEnable,  flag::LogSCPI,         flag::StopOnFail,
                                            flag::CalFlushOnFail, flag::LfSensorChannel, flag::HfSensorChannel};
    static constexpr int m_numFlags = static_cast<int>(m_flagNames.size());

    struct FittedHardware {
        std::optional<bool> digital;
        std::optional<bool> microwave;
        std::optional<int> frequencyOption;
        std::optional<int> generatorOption;
    };

    // All state that outlives a call. resetState() must clear every member.
    static FirmwareInterface* m_fi;
    static Text<40> m_moduleName;
    static Text<60> m_moduleDesc;
    static Text<20> m_moduleVersion;
    static Text<40> m_logfileName;
    static int m_timingMarkerMsec;
    static bool m_reportingLogLevel;
    static double m_percentComplete;
    static double m_percentCompleteInc;
    static double m_percentCompleteMax;
    static bool m_abortRequested;
    static FittedHardware m_fitted;
    static ConnectionState m_connect;
};

/// Whether "LogfileEnable" is anything but OFF. Asks the host every time.
bool loggingIsOn();

/// CalTestUtils::writeLogfileText with a format.
[[gnu::format(printf, 2, 3)]] void logText(DiagnosticFlagsEnum level, const char* format, ...);

/// CalTestUtils::logErrorMessage, without the failure banner, with a format.
[[gnu::format(printf, 2, 3)]] void logError(const char* where, const char* format, ...);

/// CalTestUtils::writeScpiSource with a format.
[[gnu::format(printf, 1, 2)]] bool writeSource(const char* format, ...);
