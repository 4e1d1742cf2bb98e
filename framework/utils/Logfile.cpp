/*
 * Writes the log of a calibration or test: a header, messages filtered by level, and a footer with
 * the elapsed time. The header opens the file and sets the timing marker, which the footer
 * subtracts from the clock before it closes the file, so the two belong together in that order.
 * logText and logError format their arguments and pass the text on to writeLogfileText, which
 * compares its level with the LogfileEnable flag. Errors also go to the host's result text, except
 * from the module named "Test".
 */
#include "framework/support/Latches.h"
#include "framework/utils/CalTestUtils.h"
#include "framework/utils/FirmwareRevision.h"

namespace {

using Message = Text<800>;

/// Header and footer lines go straight to the host, whatever the log level.
[[gnu::format(printf, 1, 2)]] void writeLine(const char* format, ...)
{
    Text<100> line;
    va_list arguments;
    va_start(arguments, format);
    line.appendList(format, arguments);
    va_end(arguments);
    CalTestUtils::getFirmwareInterface()->writeLogfile(line.c_str());
}

Reply<2048> ask(const char* text)
{
    return CalTestUtils::askSource<2048>(text);
}

/// A date or a time, such as "+2006,+3,+9". A number that is missing reads 0.
std::array<int, 3> askThreeNumbers(const char* text)
{
    const auto reply = ask(text);
    const char* field = reply.c_str();
    std::array<int, 3> numbers{};
    for (int& number : numbers) {
        number = leadingInteger(field).value_or(0);
        // Moves on to the next number; the reply "+2006,+3,+9" gives 2006, 3 and 9, which
        // writeStartTime prints as 20060309.
        field = afterComma(field);
    }
    return numbers;
}

void writeStartTime()
{
    const auto [year, month, day] = askThreeNumbers("SYST:DATE?");
    writeLine("%-20s%4d%02d%02d\n", "Start Date: ", year, month, day);
    const auto [hour, minute, second] = askThreeNumbers("SYST:TIME?");
    writeLine("%-20s%02d:%02d:%02d\n", "Start Time: ", hour, minute, second);
    // Sets the marker as well as printing it, so the footer's elapsed time starts here.
    writeLine("%-20s%-12d\n\n", "Start Timestamp: ", CalTestUtils::setTimingMarkerMsec());
}

void writeOptions()
{
    // With the 20 columns of the label and the newline, a line takes 77 characters and fits the
    // 100 of writeLine.
    constexpr int kPerLine = 56;
    writeLine("%-20s", "Instrument Options: ");
    const auto options = ask("diag:info:opt?");
    const std::size_t length = std::strlen(options.c_str());

    writeLine("%.*s\n", kPerLine, options.c_str());
    // The first piece is already written beside the label. A text of 130 characters gives lines of
    // 56, 56 and 18.
    for (std::size_t start = kPerLine; start < length; start += kPerLine) {
        writeLine("%20s%.*s\n", "", kPerLine, options.c_str() + start);
    }
}

void writeInstrumentIdentity(FirmwareInterface& fi)
{
    writeLine("%-20s%s", "Instrument ID: ", ask("*IDN?").c_str());

    HostText<30> model;
    fi.getInstrumentModel(model.data(), 30);
    writeLine("%-20s%s\n", "Instrument Model: ", model.c_str());
    writeOptions();

    const auto firmware = FirmwareRevision::read(fi);
    writeLine("%-20s%c.%02d.%02d\n", "Main FW Revision: ", firmware.letter, firmware.major, firmware.minor);
    writeLine("%-20s%2d\n", "ANA FPGA Revision: ", static_cast<int>(fi.readLatch(rf::ANALOG_FPGA_REVISION)));
    writeLine("%-20s%2d\n", "PCI FPGA Revision: ", static_cast<int>(fi.readLatch(rf::PCI_FPGA_REVISION)));
    writeLine("%-20s%2d\n", "REF FPGA Revision: ", static_cast<int>(fi.readLatch(rf::REF_FPGA_REVISION)));
}

// Depends on the order of the enumerators, as does the comparison of two levels in
// writeLogfileText.
bool isLogLevel(DiagnosticFlagsEnum value)
{
    return value >= LOW && value <= HIGH;
}

} // namespace

// False means that logging is off or the file could not be opened; in both cases nothing is
// written and the timing marker keeps its old value.
bool CalTestUtils::writeLogfileHeader(const CalTestParameters& params)
{
    if (!loggingIsOn()) {
        return false;
    }
    m_logfileName = Text<40>{"Log%s%04d.txt", getModuleName(), params.getNumber()};
    if (!m_fi->openLogfile(m_logfileName.c_str(), LOGFILE_NEW)) {
        return false;
    }

    writeLine("%-20s%s\n", "Logfile Name: ", m_logfileName.c_str());
    writeStartTime();
    writeLine("%-20s%s\n", "Module Description: ", getModuleDesc());
    writeLine("%-20s%s\n", "Module Name: ", getModuleName());
    writeLine("%-20s%s\n", "Module Version: ", getModuleVersion());
    writeLine("\n");
    writeLine("%-20s%s\n\n", "Cal/Test Name: ", params.getName());
    writeInstrumentIdentity(*m_fi);
    writeLine("\n\n");
    return true;
}

// A LOW message passes at each valid setting of the flag, a HIGH one only at HIGH. Text that is
// held back returns 0.
int CalTestUtils::writeLogfileText(DiagnosticFlagsEnum level, const char* text)
{
    const DiagnosticFlagsEnum enabled = getFlagEnum(flag::LogfileEnable);
    if (isLogLevel(enabled)) {
        return isLogLevel(level) && level <= enabled ? m_fi->writeLogfile(text) : 0;
    }
    // The report writes to the log itself, and would come back here for ever.
    if (enabled != OFF && !m_reportingLogLevel) {
        m_reportingLogLevel = true;
        logError("CalTestUtils::writeLogfileText", "Invalid Diag Flag value: %d\n", enabled);
        m_reportingLogLevel = false;
    }
    return 0;
}

bool CalTestUtils::writeLogfileFooter(const CalTestParameters& params, bool passed)
{
    // Logging must still be on here, because the file is closed only past this check.
    if (!loggingIsOn()) {
        return false;
    }
    const int now = m_fi->getMsecClock();
    writeLine("\n\n%-20s%-12d\n", "Stop Timestamp: ", now);

    // Unsigned, because the host's clock wraps.
    const uint32_t elapsedMsec = static_cast<uint32_t>(now) - static_cast<uint32_t>(getTimingMarkerMsec());
    // For 3725400 ms this gives 3725 s, printed as 01:02:05. The hours are not folded into days.
    const int seconds = toInt(pround(elapsedMsec * 0.001, 0));
    const auto field = [](int value) { return static_cast<unsigned short>(value); };
    writeLine("%-20s%02hu:%02hu:%02hu\n", "Elapsed Time:", field(seconds / 3600), field(seconds % 3600 / 60),
              field(seconds % 60));

    writeLine("%-20s%s\n", "Cal/Test Name: ", params.getName());
    writeLine("%-20s", "Cal/Test Status: ");
    writeLine("%s", passed ? "PASS" : "FAIL");
    return m_fi->closeLogfile();
}

// Logged at LOW so that the text appears at each valid log level. The result text and the prompt
// do not depend on that level.
void CalTestUtils::logErrorMessage(const char* where, const char* details, bool fail)
{
    Message text{"\nError encountered in: %s\nDetails: %s\n", where, details};
    writeLogfileText(LOW, text.c_str());
    if (fail) {
        text = Message{"    *******************************************    FAIL\n"};
        writeLogfileText(LOW, text.c_str());
    }
    // Self-tests report to the host through their records alone.
    if (m_moduleName != "Test") {
        m_fi->writeResultText(text.c_str());
    }
    if (getFlagEnum(flag::StopOnFail) == ON || getFlagEnum(flag::InteractiveDebug) > ON) {
        promptUser(text.c_str(), "Continue", nullptr, nullptr, nullptr, nullptr, 1);
    }
}

int CalTestUtils::setTimingMarkerMsec()
{
    m_timingMarkerMsec = m_fi->getMsecClock();
    return m_timingMarkerMsec;
}

int CalTestUtils::getTimingMarkerMsec()
{
    return m_timingMarkerMsec;
}

// True for an invalid flag value too: the header and footer are then written, while
// writeLogfileText drops the messages.
bool loggingIsOn()
{
    return CalTestUtils::getFlagEnum(flag::LogfileEnable) != OFF;
}

// The message is formatted before its level is looked at, so the arguments are evaluated even when
// nothing is logged.
void logText(DiagnosticFlagsEnum level, const char* format, ...)
{
    Message text;
    va_list arguments;
    va_start(arguments, format);
    text.appendList(format, arguments);
    va_end(arguments);
    CalTestUtils::writeLogfileText(level, text.c_str());
}

void logError(const char* where, const char* format, ...)
{
    Message details;
    va_list arguments;
    va_start(arguments, format);
    details.appendList(format, arguments);
    va_end(arguments);
    CalTestUtils::logErrorMessage(where, details.c_str(), false);
}
