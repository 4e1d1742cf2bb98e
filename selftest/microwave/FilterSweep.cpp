/*
 * Levels the multiplier at a frequency and reads the high-band detector behind it, point by point
 * across a filter bank. The sweep takes its modulator drive and its first comparison voltage from
 * a reference, so that has to be measured beforehand.
 */
#include "selftest/microwave/FilterSweep.h"

#include "framework/measure/DacSearch.h"
#include "framework/support/Latches.h"

bool levelForReference(FirmwareInterface& fi, double hz, const MultiplierLevels& levels)
{
    const MultiplierDetectors detectors{fi};
    detectors.setDutFreq(hz);
    fi.setLatch(mw::MOD_OUT_OPEN_H, 1);
    const double error = detectors.set20MultDetLvl(levels);
    // Reconnected even after a failed search, as the result is judged afterwards.
    fi.setLatch(mw::MOD_OUT_OPEN_H, 0);
    return error != kFailedSearch;
}

void recordFilterSweep(Pass& pass, const BoxTemperature& box, const MultiplierDetectors& detectors,
                       const FilterReference& reference, const FilterSweep& sweep)
{
    const auto offset = [&](double volts) { return sweep.withOffsets ? volts : 0.0; };

    double previous = reference.detectorVolts;
    for (const FilterPoint& point : sweep.points) {
        double volts = 0.0;
        point.level.take(pass, box, [&] {
            detectors.setDutFreq(point.hz);
            // Tuning closes the level loop, so it is reopened at each point before the multiplier
            // is levelled.
            detectors.reSetModCurrent(sweep.levelDac, reference.modOffsetDac);
            volts = detectors.readCorrectedDetector(detectors.set20MultDetLvl(point.levels), point.correction);
            return volts + offset(point.levelOffset);
        });
        point.delta.take(pass, box, [&] {
            // Takes the volts that the level record has just left, without offset or temperature
            // term: -1.0 V at the edge and -0.8 V in the middle give -0.2 V.
            return (point.midBand ? previous - volts : volts - previous) + offset(point.deltaOffset);
        });
        previous = volts;

        if (point.percent != 0) {
            pass.progress(point.percent);
        }
    }
}
