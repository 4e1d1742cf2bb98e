#pragma once

/// Writes and reads back all zeros, all ones, and then stripes of half the register's width, a quarter and so on
/// down to single bits, each followed by its inverse. That shows any stuck bit and any two bits that are shorted.
/// Every pattern is tried and logged, also after a failure. `bits` is 8, 16 or 32.
bool testRegisterPatterns(const char* latch, int bits);
