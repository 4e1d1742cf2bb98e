#pragma once

#include "framework/measure/Iteration.h"

/// The state of a search for the setting that gives the smallest, or the largest, reading.
class FindMinMax_Iteration : public Iteration {
public:
    struct Parameters {
        double initialSetting;
        double initialMeas = 0.0;
        double tolerance; ///< in setting units
        bool findMaximum = false;
        int maxIterations = 35;
    };

    FindMinMax_Iteration(FirmwareInterface* fi, const char* name, Setting* setting, Meas* meas,
                         const Parameters& parameters);
    /// The copy shares the setting and the measurement, and starts with no passes and no error.
    FindMinMax_Iteration(const FindMinMax_Iteration& other);
    FindMinMax_Iteration& operator=(const FindMinMax_Iteration&) = delete;

    virtual bool getFindMaximum() const { return m_findMaximum; }
    virtual void setFindMaximum(bool findMaximum) { m_findMaximum = findMaximum; }

private:
    bool m_findMaximum;
};
