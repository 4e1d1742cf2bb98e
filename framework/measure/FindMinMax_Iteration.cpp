/*
 * Hands the setting, the measurement and the limits to Iteration and keeps only the direction of
 * the search; nothing here moves the hardware.
 */
#include "framework/measure/FindMinMax_Iteration.h"

FindMinMax_Iteration::FindMinMax_Iteration(FirmwareInterface* fi, const char* name, Setting* setting, Meas* meas,
                                           const Parameters& parameters)
    : Iteration(fi, name, setting, meas,
                {.initialSetting = parameters.initialSetting,
                 .initialMeas = parameters.initialMeas,
                 .tolerance = parameters.tolerance,
                 .maxIterations = parameters.maxIterations}),
      m_findMaximum{parameters.findMaximum}
{}

// The current setting and reading are passed as the initial ones, so the base constructor stores
// back into the shared objects what they already hold.
FindMinMax_Iteration::FindMinMax_Iteration(const FindMinMax_Iteration& other)
    : FindMinMax_Iteration(other.m_fi, other.getIterationName(), other.getSettingObj(), other.getMeasObj(),
                           {.initialSetting = other.getSetting(),
                            .initialMeas = other.getMeas(),
                            .tolerance = other.getTolerance(),
                            .findMaximum = other.getFindMaximum(),
                            .maxIterations = other.getMaxNumIterations()})
{}
