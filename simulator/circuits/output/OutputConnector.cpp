/*
 * Applies the connector's level error to the input spectrum, tone by tone.
 */
#include "simulator/circuits/output/OutputConnector.h"

#include <numbers>

namespace sim {

OutputConnector::OutputConnector(Backplane& backplane, const SignalSource& input)
    : m_input{input}, m_offsetDb{backplane.error("level_offset_db")}, m_rippleDb{backplane.error("level_ripple_db")}
{}

Spectrum OutputConnector::output() const
{
    constexpr double kRipplePeriodHz = 1.7e9;
    Spectrum spectrum = m_input.output();
    // The ripple depends on each tone's own frequency: at 425 MHz, a quarter period, the sine is 1
    // and the error is offset plus ripple.
    for (Tone& tone : spectrum) {
        tone.milliwatts *=
            fromDb(m_offsetDb + m_rippleDb * std::sin(2.0 * std::numbers::pi * tone.hz / kRipplePeriodHz));
    }
    return spectrum;
}

} // namespace sim
