/*
 * Nulls the IQ errors at the present frequency with the user's signal set aside, and leaves the
 * corrections it finds in the hardware. The constructor of UserSetUp saves and changes the set-up,
 * and its destructor puts it back when the inner block of calIqDc() ends. Corrections are
 * therefore read inside that block and applied again after it. If the instrument refuses a bias
 * command, or its frequency cannot be read, the nulling is skipped and the result is false.
 */
#include "calibration/iq/CalIq.h"
#include "calibration/iq/IqStep.h"
#include "framework/support/Latches.h"
#include "framework/support/ScopeGuard.h"
#include "framework/utils/CalTestUtils.h"

#include <optional>

namespace {

using Utils = CalTestUtils;

// The command ends in a space, so that send() can append the argument directly.
struct Modulation {
    const char* query;
    const char* command;
};

// Pulse must stay at index kPulse. switchModulationsOff() treats all entries after it as analog
// modulation, under a single option.
constexpr std::array kModulations{
    Modulation{":SOURCE:PULM:STATE?", ":SOURCE:PULM:STATE "},
    Modulation{":SOURCE:AM:STATE?", ":SOURCE:AM:STATE "},
    Modulation{":SOURCE:FM:STATE?", ":SOURCE:FM:STATE "},
    Modulation{":SOURCE:PM:STATE?", ":SOURCE:PM:STATE "},
};
constexpr std::size_t kPulse = 0;

/// A saved reply goes back as it came, with its line feed.
void send(FirmwareInterface& fi, const char* command, const char* argument = "")
{
    fi.sendScpi(Text<100>{"%s%s", command, argument}.c_str(), -1);
}

/// Sets the user's modulation, IQ source, level and loop aside for a nulling, and gives them back.
class UserSetUp : ScopeGuard {
public:
    UserSetUp(FirmwareInterface& fi, const Text<60>& where) : m_fi{fi}, m_where{where}
    {
        switchModulationsOff();
        const bool arbActive = query<20>(fi, ":RAD:CURR:TYPE?") != "*NONE*\n";
        // Has to be read before routeCircleToModulator(), which chooses its case by this reply and
        // may then change the source.
        m_source = query<5>(fi, ":DM:SOURCE?");
        routeCircleToModulator(arbActive);
        openLevelLoop();
        if (arbActive) {
            biasArb();
        }
        // Saved before the next command overwrites it with FIXED.
        m_searchReference = query<10>(fi, "POW:ALC:SEAR:REF?");
        sendForBias(":DIAG:POW:ALC:SEAR:REF FIXED");
        sendForBias("DIAG:POW:ALC:SEARCH:BIAS ON");
    }

    // m_source and m_searchReference need no check, since the constructor has filled both before
    // this can run. m_arb is empty when no waveform was active, and there is then nothing of the
    // generator's to restore.
    ~UserSetUp()
    {
        for (std::size_t i = 0; i < kModulations.size(); ++i) {
            // A modulation that was off, or whose option is not installed, has false here and is
            // left alone.
            if (m_wasOn[i]) {
                send(m_fi, kModulations[i].command, "1\n");
            }
        }
        setLatches(m_fi, {{rf::ALC_MOD_OFFSET_DAC, m_alcOffset},
                          {rf::ALC_OPEN_LOOP_H, m_openLoop},
                          {bb::FILTER_SELECT, m_filter},
                          {bb::IQ_EXT_IN_ENABLE, 0}});
        send(m_fi, "DIAG:POW:ALC:SEARCH:BIAS OFF");
        send(m_fi, ":DIAG:POW:ALC:SEAR:REF ", m_searchReference->c_str());
        if (m_arb) {
            restoreArb(*m_arb);
        }
        send(m_fi, "DM:SOURCE ", m_source->c_str());
        m_fi.setOutputPower(m_powerDbm);
        m_fi.setRfOutput(m_rfOutput);
    }

    /// Without the bias the circle does not reach the modulator, and every error would measure 0.
    bool biased() const { return m_biased; }

private:
    struct ArbSettings {
        Reply<5> attenuationAuto;
        Reply<25> attenuation;
        Reply<30> frequencyOffset;
    };

    void sendForBias(const char* command)
    {
        // One refusal is enough: nothing sets m_biased back to true, and calIqDc() then skips the
        // nulling.
        if (!m_fi.sendScpi(command, -1)) {
            logError(m_where.c_str(), "The instrument refused: %s", command);
            m_biased = false;
        }
    }

    void switchModulationsOff()
    {
        // Without the option no query or command is sent, and m_wasOn keeps its initial false.
        if (m_fi.isOptionInstalled("K3B") || m_fi.isOptionInstalled("K3C")) {
            switchOff(kPulse);
        }
        if (m_fi.isOptionInstalled("K3A")) {
            for (std::size_t analog = kPulse + 1; analog < kModulations.size(); ++analog) {
                switchOff(analog);
            }
        }
    }

    void switchOff(std::size_t modulation)
    {
        // The state is read before the 0 is sent; the other way round, it would always be saved as
        // off and never restored.
        m_wasOn[modulation] = query<5>(m_fi, kModulations[modulation].query) == "1\n";
        send(m_fi, kModulations[modulation].command, "0");
    }

    /// The circle comes from the generator. The external path stays in use, for its offsets, but without its signal.
    void routeCircleToModulator(bool arbActive)
    {
        const bool sum = *m_source == "SUM\n";
        // With a waveform active, EXT becomes SUM, so that the generator joins the external path.
        // INT with an active waveform matches no case, as its circle already has a way to the
        // modulator.
        if (*m_source == "EXT\n") {
            if (arbActive) {
                send(m_fi, ":DM:SOURCE SUM");
            } else {
                m_fi.setLatch(bb::IQ_ARB_MOD_DISABLE, 0);
            }
            m_fi.setLatch(bb::IQ_EXT_IN_ENABLE, 0);
        } else if (sum && arbActive) {
            m_fi.setLatch(bb::IQ_EXT_IN_ENABLE, 0);
        } else if (sum) {
            logError(m_where.c_str(), "ARB System not active with Sum Modulation Source.");
        } else if (*m_source == "INT\n" && !arbActive) {
            logError(m_where.c_str(), "ARB System not active with Internal Modulation Source.");
        }
    }

    void openLevelLoop()
    {
        // Every value is saved before the line that changes it: the loop latch before the loop
        // opens, the RF output state before keepRfInside(), and the power before it goes to 0 dBm.
        m_alcOffset = m_fi.readLatch(rf::ALC_MOD_OFFSET_DAC);
        m_openLoop = m_fi.readLatch(rf::ALC_OPEN_LOOP_H);
        m_fi.setLatch(rf::ALC_OPEN_LOOP_H, 1);
        m_filter = m_fi.readLatch(bb::FILTER_SELECT);
        m_rfOutput = m_fi.getRfOutput();
        keepRfInside(m_fi);
        m_powerDbm = m_fi.getOutputPower();
        m_fi.setOutputPower(0.0);
    }

    /// A frequency offset would spin the circle.
    void biasArb()
    {
        // Both attenuation replies are taken before AUTO ON, which may change the mode and the
        // value. The frequency offset is likewise read before it is set to 0.
        const auto attenuationAuto = query<5>(m_fi, ":RADIO:CURR:IQ:MOD:ATTEN:AUTO?");
        const auto attenuation = query<25>(m_fi, ":RADIO:CURR:IQ:MOD:ATTEN?");
        send(m_fi, ":RADIO:CURR:IQ:MOD:ATTEN:AUTO ON");
        sendForBias(":DIAG:BBG:BIQ ON");
        m_arb = {attenuationAuto, attenuation, query<30>(m_fi, ":RADIO:CURR:BAS:FREQ:OFFS?")};
        send(m_fi, ":RADIO:CURR:BAS:FREQ:OFFS 0");
        send(m_fi, ":RADIO:CURR:BAS:FREQ:OFFS:PHASE:RES");
        sendForBias(":DIAG:BBG:BIQ ON");
    }

    void restoreArb(const ArbSettings& arb)
    {
        // The value goes back before the automatic mode, so that the saved mode has the last word.
        send(m_fi, ":RADIO:CURR:IQ:MOD:ATTEN ", arb.attenuation.c_str());
        send(m_fi, ":RADIO:CURR:IQ:MOD:ATTEN:AUTO ", arb.attenuationAuto.c_str());
        send(m_fi, ":DIAG:BBG:BIQ OFF");
        send(m_fi, ":RAD:CURR:BAS:FREQ:OFFS ", arb.frequencyOffset.c_str());
        send(m_fi, ":DIAG:BBG:BIQ OFF");
    }

    FirmwareInterface& m_fi;
    Text<60> m_where;
    bool m_biased = true;
    std::array<bool, kModulations.size()> m_wasOn{};
    std::optional<Reply<5>> m_source;
    std::optional<Reply<10>> m_searchReference;
    std::optional<ArbSettings> m_arb;
    uint32_t m_alcOffset = 0;
    uint32_t m_openLoop = 0;
    uint32_t m_filter = 0;
    int m_rfOutput = 0;
    double m_powerDbm = 0.0;
};

/// The corrections that are in force.
struct Corrections {
    // Empty if the instrument gave no usable reply. apply() then sends no ratio, and calIqDc()
    // returns false even if the nulling succeeded.
    std::optional<double> gainRatio;
    uint32_t quad;
    uint32_t iOffset;
    uint32_t qOffset;

    static Corrections read(FirmwareInterface& fi)
    {
        return {askDirectly(fi, kGainRatioQuery), fi.readLatch(bb::QUAD_DAC), fi.readLatch(bb::KEST_I_OFFSET_DAC),
                fi.readLatch(bb::KEST_Q_OFFSET_DAC)};
    }

    void apply(FirmwareInterface& fi) const
    {
        if (gainRatio) {
            fi.sendScpi(Text<100>{"%s%12.9g", "DIAG:BBG:CAL:GAIN RATIO, ", *gainRatio}.c_str(), -1);
        }
        setLatches(fi, {{bb::QUAD_DAC, quad}, {bb::KEST_I_OFFSET_DAC, iOffset}, {bb::KEST_Q_OFFSET_DAC, qOffset}});
    }
};

} // namespace

bool CalIq::calIqDc()
{
    bool ok = false;
    // Declared outside the block because it has to survive the end of `userSetUp`.
    Corrections found;
    {
        const UserSetUp userSetUp{*m_fi, qualified("calIqDc")};
        const auto hz = askDirectly(*m_fi, ":FREQ?");
        Utils::setPercentComplete(20.0);
        Utils::setPercentCompleteMax(99.0);
        Utils::setPercentCompleteInc(20.0);
        if (userSetUp.biased() && hz && !Utils::getAbortStatus()) {
            // Start and stop are the same frequency, and a scale of 1.0 makes the circle's radius
            // equal to the DC bias.
            ok = calIqRfOutput(IQ_CAL_DC, *hz, *hz, 1.0);
        }
        Utils::setPercentComplete(Utils::getPercentCompleteMax());
        Utils::setPercentCompleteMax(100.0);
        // Must come before the closing brace, where the destructor starts to restore the user's
        // set-up and the corrections in force may change.
        found = Corrections::read(*m_fi);
    }
    // Going back to the user's set-up makes the firmware apply the stored corrections again.
    found.apply(*m_fi);
    return ok && found.gainRatio.has_value();
}
