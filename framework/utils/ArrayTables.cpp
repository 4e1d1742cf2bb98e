#include "framework/utils/CalTestUtils.h"

#include <algorithm>

namespace {

using Line = Text<300>;
using Columns = std::initializer_list<CalTestUtils::Column>;

/// A line holds 100 bytes for up to three columns, 200 for up to five, else 300.
void writeLine(DataStorageType destination, std::size_t columns, Line line)
{
    line.cutTo(std::max<std::size_t>(columns / 2, 1) * 100 - 1);
    FirmwareInterface& fi = *CalTestUtils::getFirmwareInterface();
    if (destination == STORAGE_LOGFILE) {
        fi.writeLogfile(line.c_str());
    } else {
        fi.writeResultText(line.c_str());
    }
}

/// The first column, as a rule a frequency, is printed with an exponent throughout once any value needs one.
bool needsExponent(const double* values, int count)
{
    return std::any_of(values, values + std::max(count, 0), [](double value) { return value > 999999.0; });
}

Line headerLine(Columns columns)
{
    Line line{"\nArray Element; "};
    for (const auto& column : columns) {
        const bool endsWideTable = columns.size() > 5 && &column == columns.end() - 1;
        line.append("%s%s", column.name, endsWideTable ? "" : "; ");
    }
    return line.append("\n");
}

Line rowLine(Columns columns, int row, bool exponent, bool delimited)
{
    Line line{"Element %3d%s", row, delimited ? ";    " : ":    "};
    line.append(exponent ? "%+#6.6e" : "%+#6.6g", columns.begin()->values[row]);
    for (const auto* column = columns.begin() + 1; column != columns.end(); ++column) {
        line.append("%s%+#6.6g", delimited ? " ; " : "     ", column->values[row]);
    }
    return line.append("\n");
}

} // namespace

bool CalTestUtils::writeArrayToFile(DataStorageType destination, const char* title, const double* values, int count)
{
    if (!loggingIsOn()) {
        return false;
    }
    writeLine(destination, 1, Line{"\nArray: %s\n", title});
    const bool exponent = needsExponent(values, count);
    for (int row = 0; row < count; ++row) {
        if (loggingIsOn()) {
            Line line{"Element %3d:    ", row};
            writeLine(destination, 1, line.append(exponent ? "%6.6e\n" : "%6.6g\n", values[row]));
        }
    }
    return true;
}

bool CalTestUtils::writeArrayToFile(DataStorageType destination, std::initializer_list<Column> columns, int count,
                                    bool delimited)
{
    if (!loggingIsOn()) {
        return false;
    }
    writeLine(destination, columns.size(), headerLine(columns));
    const bool exponent = needsExponent(columns.begin()->values, count);
    for (int row = 0; row < count; ++row) {
        if (loggingIsOn()) {
            writeLine(destination, columns.size(), rowLine(columns, row, exponent, delimited));
        }
    }
    return true;
}
