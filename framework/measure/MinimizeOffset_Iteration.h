#pragma once

#include "framework/measure/Iteration.h"

/// How CalTestUtils::minimizeOffset ended.
enum OffsetErrorFlag : int {
    OFFSET_NO_ERROR = 0,
    OFFSET_BOUNDED = 1, ///< the desired reading lies between two adjacent settings: only a warning
    OFFSET_FAILED = 2,  ///< out of passes, or a reading, the desired reading or the starting setting was not finite
    OFFSET_BOUNDING_VIOLATION = 3,
    OFFSET_AT_MINIMUM = 4,
    OFFSET_AT_MAXIMUM = 5,
};

/// The state of a search for the setting that gives a desired reading.
///
///     MinimizeOffset_Iteration search{fi, "Null the integrator", &dac, &integrator,
///                                     {.initialSetting = 2048, .desiredMeas = 0.0, .tolerance = 0.05}};
class MinimizeOffset_Iteration : public Iteration {
public:
    struct Parameters {
        double initialSetting;
        double initialMeas = 0.0; ///< 0: the search takes its own first reading
        double desiredMeas;
        double tolerance;
        double slope = 0.0; ///< setting units per reading unit; 0: the search finds it
        int maxIterations = 35;
    };

    MinimizeOffset_Iteration(FirmwareInterface* fi, const char* name, Setting* setting, Meas* meas,
                             const Parameters& parameters);
    /// The copy shares the setting and the measurement, and starts with no passes and no error.
    MinimizeOffset_Iteration(const MinimizeOffset_Iteration& other);
    MinimizeOffset_Iteration& operator=(const MinimizeOffset_Iteration&) = delete;

    virtual double getDesiredMeas() const { return m_desiredMeas; }
    virtual double getSlope() const { return m_slope; }
    virtual void setDesiredMeas(double desiredMeas) { m_desiredMeas = desiredMeas; }
    virtual void setSlope(double slope) { m_slope = slope; }

private:
    double m_desiredMeas;
    double m_slope;
};

/// CalTestUtils::minimizeOffset from the stored setting and slope, with a first reading of its own.
bool searchAfresh(MinimizeOffset_Iteration& search);
