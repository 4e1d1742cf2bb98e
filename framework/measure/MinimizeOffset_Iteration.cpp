#include "framework/measure/MinimizeOffset_Iteration.h"

#include "framework/utils/CalTestUtils.h"

MinimizeOffset_Iteration::MinimizeOffset_Iteration(FirmwareInterface* fi, const char* name, Setting* setting,
                                                   Meas* meas, const Parameters& parameters)
    : Iteration(fi, name, setting, meas,
                {.initialSetting = parameters.initialSetting,
                 .initialMeas = parameters.initialMeas,
                 .tolerance = parameters.tolerance,
                 .maxIterations = parameters.maxIterations}),
      m_desiredMeas{parameters.desiredMeas},
      m_slope{parameters.slope}
{}

MinimizeOffset_Iteration::MinimizeOffset_Iteration(const MinimizeOffset_Iteration& other)
    : MinimizeOffset_Iteration(other.m_fi, other.getIterationName(), other.getSettingObj(), other.getMeasObj(),
                               {.initialSetting = other.getSetting(),
                                .initialMeas = other.getMeas(),
                                .desiredMeas = other.getDesiredMeas(),
                                .tolerance = other.getTolerance(),
                                .slope = other.getSlope(),
                                .maxIterations = other.getMaxNumIterations()})
{}

bool searchAfresh(MinimizeOffset_Iteration& search)
{
    int passes = 0;
    int errorFlag = 0;
    search.setMeas(0.0);
    return CalTestUtils::minimizeOffset(search, passes, errorFlag);
}
