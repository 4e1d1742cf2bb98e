#include "framework/measure/MinimizeOffset_Iteration.h"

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
