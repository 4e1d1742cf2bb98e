/*
 * Sets up the state of a search and provides its basic step.
 */
#include "framework/measure/Iteration.h"

Iteration::Iteration(FirmwareInterface* fi, const char* name, Setting* setting, Meas* meas,
                     const Parameters& parameters)
    : m_fi{fi},
      m_name{Name::copyOf(name)},
      m_setting{setting},
      m_meas{meas},
      m_tolerance{parameters.tolerance},
      m_maxIterations{parameters.maxIterations},
      m_iterations{parameters.iterations},
      m_errorFlag{parameters.errorFlag}
{
    m_setting->setSetting(parameters.initialSetting);
    m_meas->setMeas(parameters.initialMeas);
}

// Applies first, so that the reading belongs to the new value. A Dac_Setting ignores an
// inapplicable value, and the reading is taken all the same.
double Iteration::measureAtSetting(double value)
{
    m_setting->applySetting(value);
    return m_meas->makeMeas();
}
