/*
 * Turns each table row into one record, in table order; "Repeat Cond" reads the point again.
 */
#include "selftest/pattern/PointRecords.h"

void recordPoints(Pass& pass, FirmwareInterface& fi, std::span<const PointRecord> records, Sampling sampling)
{
    for (const PointRecord& row : records) {
        pass.record(row.index, row.name, [&] { return readPoint(fi, row.point, sampling); });
    }
}
