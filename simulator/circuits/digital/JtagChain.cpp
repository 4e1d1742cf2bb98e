#include "simulator/circuits/digital/JtagChain.h"

namespace sim {
namespace {

// Each with a version in its top four bits.
constexpr uint32_t kProm1 = 0xD5044093;
constexpr uint32_t kProm2 = 0xD5045093;
constexpr uint32_t kProm4 = 0xF5046093;
constexpr uint32_t kProm16 = 0xE5058093;
constexpr uint32_t kFpga200 = 0x01414093;
constexpr uint32_t kFpga400 = 0x0141C093;
constexpr uint32_t kFpga1000 = 0x11428093;
constexpr uint32_t kFpga1500 = 0x01434093;
constexpr uint32_t kDataPathDevice = 0x20B7C0FF;

} // namespace

JtagChain::JtagChain(Backplane& backplane)
{
    if (backplane.profile.hasBoard("BB")) {
        devices = {kDataPathDevice, kFpga1500, kProm16, kFpga1500};
    } else if (backplane.profile.hasBoard("MW")) {
        devices = {kFpga400, kProm2};
    }
    devices.insert(devices.end(), {kFpga200, kProm1, kFpga200, kProm1, kFpga1000, kProm4, kFpga400, kProm2});

    backplane.addFirmwareTest(2100, [](auto&) {}); // takes the chain's pins
    backplane.addFirmwareTest(2103, [this](const Arguments& arguments) {
        // Clocks the mode pin: five ones in a row reset the chain.
        if (arguments.text(3).starts_with("11111")) {
            m_next = 0;
        }
    });
    backplane.addFirmwareTestQuery(2102, [this](auto&) { return shiftOutCode(); });
}

std::string JtagChain::shiftOutCode()
{
    const uint32_t code = m_next < devices.size() ? devices[m_next++] : 0;
    std::string bits = "\"";
    for (int bit = 0; bit < 32; ++bit) {
        bits += (code >> bit & 1) != 0 ? '1' : '0';
    }
    return bits + '"';
}

} // namespace sim
