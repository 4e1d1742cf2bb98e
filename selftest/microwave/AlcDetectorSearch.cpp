/*
 * Searches for the code of a caller-chosen DAC that brings the MW: HIBx10 point to a target
 * voltage, and tells whether one was found.
 */
#include "selftest/microwave/AlcDetectorSearch.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Text.h"
#include "selftest/microwave/MwPoints.h"

bool steerAlcDetector(FirmwareInterface& fi, const AlcDetectorSearch& search)
{
    // Both texts must stay alive until searchDac returns, because dacSearch holds only pointers
    // into them. The failure text names 4095, so it has to change together with parkCode.
    const Text<100> name{"MinimizeOffset Iteraton - %s", search.dacName};
    const Text<160> failureText{
        "Iteration failed....\nSetting %s at 4095 and returning -999 as delta Detector level.\n", search.dacName};
    const DacSearch dacSearch{.name = name.c_str(),
                              .latch = search.dacName,
                              .lower = search.lower,
                              .upper = search.upper,
                              .start = search.start,
                              .point = mw_point::HIBx10,
                              .delayMsec = search.delayMsec,
                              .sampling = search.sampling,
                              .target = search.targetVolts,
                              .tolerance = search.toleranceVolts,
                              .failureText = failureText.c_str(),
                              .parkCode = 4095};
    // Only the found flag is passed on; the -999 in the failure text is not returned from here.
    return searchDac(fi, dacSearch, "Moving %s such that MW: HIBx10 is at %f V.\n", search.dacName, search.targetVolts)
        .found;
}
