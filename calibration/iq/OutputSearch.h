#pragma once

#include "calibration/iq/NearTarget.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/utils/CalTestUtils.h"

/// Where a search ended.
struct SearchPoint {
    double code;
    double volts;
};

struct OutputSearchPlan {
    const char* name;
    double slope; ///< a first guess, in codes a volt; 0 for none
    double toleranceVolts;
};

/// A DAC that is searched, perhaps several times, for a voltage at the baseband board's ADC. Each run starts from the
/// code and the slope that the last one left.
template <class Dac>
class OutputSearch {
public:
    /// Applies the DAC's initial value. `detector` is borrowed.
    OutputSearch(FirmwareInterface* fi, const OutputSearchPlan& plan, const Dac& dac, Meas& detector)
        : m_dac{dac},
          m_search{fi,
                   plan.name,
                   &m_dac,
                   &detector,
                   {.initialSetting = dac.getSetting(),
                    .desiredMeas = 0.0,
                    .tolerance = plan.toleranceVolts,
                    .slope = plan.slope}}
    {
        apply(code());
    }
    OutputSearch(const OutputSearch&) = delete;

    double code() const { return m_dac.getSetting(); }
    void apply(double code) { m_dac.applySetting(code); }
    SearchPoint point() const { return {code(), m_search.getMeas()}; }

    bool seek(double volts)
    {
        m_search.setMeas(0.0); // none yet
        return seekFromLastReading(volts);
    }

    /// The same, from the reading that the detector has just taken.
    bool seekFromLastReading(double volts)
    {
        int passes = 0;
        int errorFlag = 0;
        m_search.setDesiredMeas(volts);
        return CalTestUtils::minimizeOffset(m_search, passes, errorFlag) &&
               endedNearTarget(m_search, m_search.getIterationName());
    }

private:
    Dac m_dac;
    MinimizeOffset_Iteration m_search;
};
