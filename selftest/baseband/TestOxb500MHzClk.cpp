#include "selftest/baseband/TestOxb500MHzClk.h"

#include "framework/support/Reply.h"
#include "selftest/pattern/Pass.h"

int TestOxb500MHzClk::run()
{
    return runPasses(*this, [&](Pass& pass) {
        pass.record(0, "500 MHZ Clk Connected", [&] {
            // The board counts a quarter of the clock, in hertz.
            return query<40>(*m_fi, ":DIAG:BBG:SSI:CLOC:RATE?\n").number().value_or(0.0) * 4 / 1e6;
        });
    });
}
