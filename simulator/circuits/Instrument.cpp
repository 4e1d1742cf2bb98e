/*
 * Builds the signal chain of one instrument from its profile, stage by stage. Each section fits
 * its circuits, passes the previous stage in as input and returns its own last stage, so asking
 * the connector for its output pulls the signal through the whole chain. Circuits that are not
 * passed along are looked up by type, which works only once they have been fitted; the order of
 * the calls therefore matters. The profile's boards decide which sections are present.
 */
#include "simulator/circuits/Instrument.h"

#include "simulator/bench/PowerMeter.h"
#include "simulator/bench/SpectrumAnalyzer.h"
#include "simulator/circuits/baseband/BasebandArrays.h"
#include "simulator/circuits/baseband/BasebandDigital.h"
#include "simulator/circuits/baseband/IqFirmware.h"
#include "simulator/circuits/baseband/IqModulator.h"
#include "simulator/circuits/baseband/ToneGenerator.h"
#include "simulator/circuits/digital/DigitalBoard.h"
#include "simulator/circuits/digital/JtagChain.h"
#include "simulator/circuits/microwave/Doubler.h"
#include "simulator/circuits/microwave/ModulatorFilter.h"
#include "simulator/circuits/microwave/Multiplier.h"
#include "simulator/circuits/microwave/MwAttenuator.h"
#include "simulator/circuits/microwave/MwLevelLoop.h"
#include "simulator/circuits/microwave/MwLevelSupplies.h"
#include "simulator/circuits/output/OutputConnector.h"
#include "simulator/circuits/output/OutputSettings.h"
#include "simulator/circuits/output/UserFlatness.h"
#include "simulator/circuits/rf/AmplifierGates.h"
#include "simulator/circuits/rf/LevelLoop.h"
#include "simulator/circuits/rf/Modulation.h"
#include "simulator/circuits/rf/OutputLatches.h"
#include "simulator/circuits/rf/Reference.h"
#include "simulator/circuits/rf/StepAttenuator.h"
#include "simulator/circuits/rf/Supplies.h"
#include "simulator/circuits/rf/Synthesizer.h"

namespace sim {

Instrument::Instrument(Profile profile) : m_backplane{std::move(profile)}
{
    const SignalSource& carrier = fitMainBoard();
    // Without a baseband board the carrier drives the levelling section directly.
    const SignalSource& drive = m_backplane.profile.hasBoard("BB") ? fitBaseband(carrier) : carrier;
    // The microwave section takes the place of the main board's level loop and step attenuator,
    // which are then not fitted at all.
    const SignalSource& levelled = m_backplane.profile.hasBoard("MW") ? fitMicrowave(drive) : fitLevelLoop(drive);
    m_connector = &fitConnectorAndBench(levelled);

    // Must follow the last fit, since circuits ask for their errors in their constructors; any
    // earlier, a valid error could be rejected as unknown.
    m_backplane.checkErrorsAreKnown();
    // Comes last so that every circuit has added its latches and subscribed its listeners, and
    // starts from the preset state.
    m_backplane.preset();
}

const SignalSource& Instrument::fitMainBoard()
{
    fit<Supplies>();
    fit<DigitalBoard>();
    fit<JtagChain>();
    fit<OutputLatches>();
    fit<AmplifierGates>();
    fit<Reference>();
    fit<Modulation>();
    // The synthesizer is the only circuit here that is handed on as a signal. The later sections
    // fetch OutputLatches and Modulation by type, so this section has to be fitted first.
    return fit<Synthesizer>();
}

const SignalSource& Instrument::fitBaseband(const SignalSource& input)
{
    fit<BasebandArrays>();
    BasebandLatches& latches = fit<BasebandLatches>();
    Arb& arb = fit<Arb>(latches);
    fit<BasebandDigital>(arb);
    fit<IqFirmware>(latches, arb, circuit<BasebandArrays>());
    const IqPaths& paths = fit<IqPaths>(latches, arb);
    const Prelevel& prelevel = fit<Prelevel>(latches, input);
    // The modulator is fitted while the arguments are being built, so it exists before the
    // response that takes it as input.
    const ChannelResponse& response = fit<ChannelResponse>(prelevel, fit<IqModulator>(latches, paths, prelevel, input));
    fit<ToneGenerator>(arb, response, fit<ChannelCorrection>());
    // The response is the last stage of the RF path; the tone generator, though fitted after it,
    // is not part of what is returned.
    return response;
}

const SignalSource& Instrument::fitLevelLoop(const SignalSource& input)
{
    const auto& latches = circuit<OutputLatches>();
    const auto& reference = fit<LevelReference>(latches, circuit<Modulation>());
    const auto& driver = fit<ModulatorDriver>(latches, reference.ptatVolts());
    const auto& detector = fit<LevelDetector>(latches);
    // The loop is the attenuator's input, so the path runs from `input` through the loop to the
    // attenuator.
    return fit<StepAttenuator>(latches, fit<LevelLoop>(latches, reference, driver, detector, input));
}

const SignalSource& Instrument::fitMicrowave(const SignalSource& input)
{
    fit<MwLevelSupplies>();
    const MwLevelLatches& latches = fit<MwLevelLatches>();
    // OutputLatches and Modulation come from the main board, and `latches` was fitted above, so
    // the order in which these arguments are evaluated does not matter.
    const auto& loop =
        fit<MwLevelLoop>(fitMicrowavePath(input), circuit<OutputLatches>(), latches, circuit<Modulation>());
    return fit<MwAttenuator>(loop, latches);
}

/// Gives about 1 mW: the RF as it would be with the level modulator wide open.
const SignalSource& Instrument::fitMicrowavePath(const SignalSource& input)
{
    const SignalSource& filtered = fit<ModulatorFilter>(fit<Multiplier>(input));
    // When the range does not need a doubler, the filter's output is the end of this path.
    return m_backplane.maxFrequencyHz() > kDoubledAboveHz ? fit<Doubler>(filtered) : filtered;
}

const SignalSource& Instrument::fitConnectorAndBench(const SignalSource& input)
{
    fit<OutputSettings>();
    const SignalSource& connector = fit<OutputConnector>(fit<UserFlatness>(input));
    // Both bench instruments measure the same connector. `m_circuits` owns them; `m_bench` holds
    // plain pointers for lookup by device.
    m_bench[REMOTE_POWER_METER] = &fit<PowerMeter>(connector);
    m_bench[REMOTE_SPEC_ANALYZER] = &fit<SpectrumAnalyzer>(connector);
    return connector;
}

} // namespace sim
