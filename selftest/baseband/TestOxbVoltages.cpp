/*
 * Reads eighteen rails of the baseband board in table order and records each under its own index
 * and name. It changes no latches itself, so it saves none.
 */
#include "selftest/baseband/TestOxbVoltages.h"

#include "selftest/baseband/BasebandBoard.h"
#include "selftest/pattern/PointRecords.h"

namespace {

// The index is written out in each row and not taken from its position, so moving a row does not
// renumber its record.
constexpr PointRecord kRecords[] = {
    {0, "+10V Reference Voltage", "BB: +10VP"},
    {1, "-10V Reference Voltage", "BB: -10VP"},
    {2, "+12VD", "BB: +12VD"},
    {3, "+15VA", "BB: +15VA"},
    {4, "+1V25_VTT", "BB: +1V25_VTT"},
    {5, "+1V2D", "BB: +1V2D"},
    {6, "+1V8DF_C", "BB: +1V8DF_C"},
    {7, "+2V5D", "BB: +2V5D"},
    {8, "+2V5R", "BB: +2V5R"},
    {9, "+3V1D", "BB: +3V1D"},
    {10, "+3V3A", "BB: +3V3A"},
    {11, "+3V3D", "BB: +3V3D"},
    {12, "+5VA", "BB: +5VA"},
    {13, "+9VA", "BB: +9VA"},
    {14, "-15VA", "BB: -15VA"},
    {15, "-6VA", "BB: -6VA"},
    {16, "-6VA_I", "BB: -6VA_I"},
    {17, "-7VA", "BB: -7VA"},
};

} // namespace

int TestOxbVoltages::run()
{
    return runPasses(*this, [&](Pass& pass) { recordPoints(pass, *m_fi, kRecords, kBasebandSampling); });
}
