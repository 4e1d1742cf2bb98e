/*
 * Holds what a search routine needs to step a setting, take a reading and record its progress.
 * Calls about the setting and the reading are forwarded to the Setting and Meas objects, so
 * values, limits and delays live there and are shared with other users of the same objects. The
 * tolerance, the pass limit, the pass count and the error flag belong to the iteration itself.
 */
#pragma once

#include "framework/measure/Meas.h"
#include "framework/measure/Setting.h"

/// The state of one search: what it adjusts, what it reads, when it may stop and how it ended.
/// The setting and the measurement are borrowed, and must outlive it.
class Iteration {
public:
    // Members left out of a designated initialiser become 0, which is how a new search starts with
    // no passes and no error. A left-out maxIterations is 0 as well, so it has to be given.
    struct Parameters {
        double initialSetting;
        double initialMeas;
        double tolerance;
        int maxIterations;
        int iterations;
        int errorFlag;
    };

    /// Stores the two initial values in the setting and the measurement; the hardware is left alone.
    Iteration(FirmwareInterface* fi, const char* name, Setting* setting, Meas* meas, const Parameters& parameters);
    // Destroying a search leaves the borrowed setting and measurement alive.
    virtual ~Iteration() = default;

    // Goes straight to the setting and the measurement, so overriding applySetting() or makeMeas()
    // below does not change it.
    virtual double measureAtSetting(double value);
    virtual double makeMeas() { return m_meas->makeMeas(); }
    virtual void applySetting(double value) { m_setting->applySetting(value); }
    // For a Dac_Setting this reads the latch, whereas getSetting() returns the stored value.
    virtual double readSetting() { return m_setting->readSetting(); }

    virtual const char* getIterationName() const { return m_name.c_str(); }
    virtual Setting* getSettingObj() const { return m_setting; }
    virtual const char* getSettingName() const { return m_setting->getSettingName(); }
    virtual double getSetting() const { return m_setting->getSetting(); }
    virtual double getSettingLowerLimit() const { return m_setting->getSettingLowerLimit(); }
    virtual double getSettingUpperLimit() const { return m_setting->getSettingUpperLimit(); }
    virtual double getSettingResolution() const { return m_setting->getSettingResolution(); }
    virtual const char* getMeasName() const { return m_meas->getMeasName(); }
    virtual Meas* getMeasObj() const { return m_meas; }
    virtual double getMeas() const { return m_meas->getMeas(); }
    virtual int getMeasDelayMsec() const { return m_meas->getMeasDelayMsec(); }
    virtual int getMeasNumAverages() const { return m_meas->getMeasNumAverages(); }
    virtual double getTolerance() const { return m_tolerance; }
    virtual int getMaxNumIterations() const { return m_maxIterations; }
    virtual int getNumIterations() const { return m_iterations; }
    virtual int getErrorFlag() const { return m_errorFlag; }

    virtual void setIterationName(const char* name) { m_name = Name::copyOf(name); }
    // Changes the stored value only; applySetting() is the call that moves the hardware.
    virtual void setSetting(double value) { m_setting->setSetting(value); }
    virtual void setSettingLowerLimit(double lower) { m_setting->setSettingLowerLimit(lower); }
    virtual void setSettingUpperLimit(double upper) { m_setting->setSettingUpperLimit(upper); }
    virtual void setSettingResolution(double resolution) { m_setting->setSettingResolution(resolution); }
    virtual void setMeas(double value) { m_meas->setMeas(value); }
    virtual void setMeasDelayMsec(int delayMsec) { m_meas->setMeasDelayMsec(delayMsec); }
    virtual void setMeasNumAverages(int numAverages) { m_meas->setMeasNumAverages(numAverages); }
    virtual void setTolerance(double tolerance) { m_tolerance = tolerance; }
    virtual void setMaxNumIterations(int maxIterations) { m_maxIterations = maxIterations; }
    virtual void setNumIterations(int iterations) { m_iterations = iterations; }
    virtual void setErrorFlag(int errorFlag) { m_errorFlag = errorFlag; }

protected:
    FirmwareInterface* m_fi;

private:
    using Name = Text<60>;

    // A copy, so the caller's string need not outlive the search.
    Name m_name;
    Setting* m_setting;
    Meas* m_meas;
    double m_tolerance;
    int m_maxIterations;
    int m_iterations;
    int m_errorFlag;
};
