#pragma once

#include "framework/measure/Abus_Meas.h"
#include "framework/measure/Dac_Setting.h"
#include "framework/measure/IqDelta_Meas.h"
#include "framework/measure/MinimizeOffset_Iteration.h"
#include "framework/measure/Scpi_Setting.h"

#include <array>

/// The modulator's four corrections, in the order in which they are searched.
enum IqCorrection { IQ_QUAD, IQ_GAIN, IQ_I_OFFSET, IQ_Q_OFFSET };
inline constexpr std::array kIqCorrections{IQ_QUAD, IQ_GAIN, IQ_I_OFFSET, IQ_Q_OFFSET};

template <class Value>
using PerCorrection = std::array<Value, kIqCorrections.size()>;

/// The searches that the first round of a nulling includes.
struct IqFirstRound {
    bool runQuad = true;
    bool runGain = true;
    bool runIOff = true;
    bool runQOff = true;

    PerCorrection<bool> each() const { return {runQuad, runGain, runIOff, runQOff}; }
};

/// In volts at the test point.
struct IqTolerances {
    double quad;
    double gain;
    double offset;

    PerCorrection<double> each() const { return {quad, gain, offset, offset}; }
};

/// The ALC set-ups that failed, and for each error the rounds that ended with it out of tolerance.
struct IqFailureCounts {
    int alcFailures = 0;
    int quadFailures = 0;
    int gainFailures = 0;
    int iOffFailures = 0;
    int qOffFailures = 0;

    int& operator[](IqCorrection correction)
    {
        return *std::array{&quadFailures, &gainFailures, &iOffFailures, &qOffFailures}[correction];
    }
};

// How the nulling reads a test point.
inline constexpr int kNullingDelayMsec = 1;
inline constexpr Sampling kNullingSampling{Averages{16}, PeriodUsec{1}};
inline constexpr double kAlcToleranceVolts = 0.15;

/// A search of the ALC modulator's offset DAC for 0 V at the loop integrator. Building it takes a first reading.
struct AlcOffsetSearch {
    /// `dac` is borrowed.
    AlcOffsetSearch(FirmwareInterface* fi, Dac_Setting& dac);
    AlcOffsetSearch(const AlcOffsetSearch&) = delete;

    Abus_Meas integrator;
    const double firstVolts;
    MinimizeOffset_Iteration search;
};

/// A search of one correction against a walk round the test circle.
struct CircleSearch {
    struct Plan {
        const char* name;
        const char* walkName;
        const char* point;
        MeasTypeDeltaEnum type;
    };

    /// `setting` is borrowed.
    CircleSearch(FirmwareInterface* fi, const Plan& plan, Setting& setting, double tolerance, double firstVolts,
                 double scale);
    CircleSearch(const CircleSearch&) = delete;

    Abus_Meas detector;
    IqDelta_Meas walk;
    MinimizeOffset_Iteration search;
};

/// The four corrections, each searched against the error that it leaves in the RF power round the circle.
/// They start neutral; building them leaves the hardware alone.
class IqSearches {
public:
    IqSearches(FirmwareInterface* fi, const IqTolerances& tolerances, double firstVolts, double scale);

    MinimizeOffset_Iteration& operator[](IqCorrection correction)
    {
        return std::array{&m_quad, &m_gain, &m_iOff, &m_qOff}[correction]->search;
    }

    PerCorrection<double> settings() const;
    /// Takes over the corrections that the hardware has now.
    void readSettings();

private:
    Dac_Setting m_quadDac;
    Scpi_Setting m_gainRatio;
    Dac_Setting m_iOffsetDac;
    Dac_Setting m_qOffsetDac;
    CircleSearch m_quad;
    CircleSearch m_gain;
    CircleSearch m_iOff;
    CircleSearch m_qOff;
};
