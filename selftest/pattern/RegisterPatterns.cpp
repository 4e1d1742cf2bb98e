/*
 * Tests a latch with one table of 32-bit patterns, cut down to the register's width.
 */
#include "selftest/pattern/RegisterPatterns.h"

#include "framework/utils/CalTestUtils.h"

namespace {

struct Pattern {
    uint32_t value;
    int fromBits; ///< the narrowest register in which it differs from the patterns before it
};

constexpr Pattern kPatterns[] = {
    {0x00000000, 1}, {0xFFFFFFFF, 1}, {0x0000FFFF, 32}, {0xFFFF0000, 32}, {0x00FF00FF, 16}, {0xFF00FF00, 16},
    {0x0F0F0F0F, 8}, {0xF0F0F0F0, 8}, {0x33333333, 4},  {0xCCCCCCCC, 4},  {0x55555555, 2},  {0xAAAAAAAA, 2},
};

} // namespace

bool testRegisterPatterns(const char* latch, int bits)
{
    // 8 bits give 0xFF and 32 give a shift by 0; a width of 0 would shift by 32, which is
    // undefined.
    const uint32_t mask = UINT32_MAX >> (32 - bits);
    bool ok = true;
    for (const Pattern& pattern : kPatterns) {
        // In 8 bits 0x00FF00FF would only repeat 0xFF, so it is left out.
        if (bits >= pattern.fromBits) {
            ok &= CalTestUtils::testLatch(latch, pattern.value & mask);
        }
    }
    return ok;
}
