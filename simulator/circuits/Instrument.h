#pragma once

#include "framework/host/HostTypes.h"
#include "simulator/bench/BenchInstrument.h"
#include "simulator/circuits/Backplane.h"
#include "simulator/circuits/Signal.h"

#include <map>
#include <memory>
#include <utility>

namespace sim {

/// The circuits that a profile has, wired together and switched on, with the bench instruments at the output.
class Instrument {
public:
    /// Throws InputError.
    explicit Instrument(Profile profile);

    Backplane& backplane() { return m_backplane; }

    /// What is at the RF connector.
    Spectrum output() const { return m_connector->output(); }

    BenchInstrument* bench(RemoteInstrumentEnum device) { return m_bench[device]; }

    /// For tests, which may look at what no module can. The circuit must be fitted.
    template <class Circuit>
    Circuit& circuit()
    {
        return *static_cast<Circuit*>(m_circuits.at(&kTag<Circuit>).get());
    }

private:
    /// Its address tells the classes apart, also in code without RTTI.
    template <class Circuit>
    static constexpr char kTag = 0;

    /// Builds a circuit from the backplane and whatever else it is wired to.
    template <class Circuit, class... Inputs>
    Circuit& fit(Inputs&&... inputs)
    {
        m_circuits[&kTag<Circuit>] = std::make_shared<Circuit>(m_backplane, std::forward<Inputs>(inputs)...);
        return circuit<Circuit>();
    }

    // The sections, in the order of the RF path. Each gives its last stage.
    const SignalSource& fitMainBoard();
    const SignalSource& fitBaseband(const SignalSource& input);
    const SignalSource& fitLevelLoop(const SignalSource& input);
    const SignalSource& fitMicrowave(const SignalSource& input);
    const SignalSource& fitMicrowavePath(const SignalSource& input);
    const SignalSource& fitConnectorAndBench(const SignalSource& input);

    Backplane m_backplane;
    std::map<const void*, std::shared_ptr<void>> m_circuits;
    std::map<RemoteInstrumentEnum, BenchInstrument*> m_bench;
    const SignalSource* m_connector = nullptr;
};

} // namespace sim
