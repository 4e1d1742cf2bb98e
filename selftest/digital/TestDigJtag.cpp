#include "selftest/digital/TestDigJtag.h"

#include "framework/utils/CalTestUtils.h"
#include "selftest/pattern/Pass.h"

struct TestDigJtag::Part {
    uint32_t code; ///< without its top four bits, the version
    const char* name;
};

namespace {

/// A row of the part table for each position, in the order in which the codes shift out.
using Chain = std::array<int, 16>;

constexpr Chain kStandardChain{4, 0, 4, 0, 6, 2, 5, 1, 9, 9, 9, 9, 9, 9, 9, 9};
constexpr Chain kBasebandChain{8, 7, 3, 7, 4, 0, 4, 0, 6, 2, 5, 1, 9, 9, 9, 9};
constexpr Chain kMicrowaveChain{5, 1, 4, 0, 4, 0, 6, 2, 5, 1, 9, 9, 9, 9, 9, 9};
constexpr int kUnknownPart = 9999;

const Chain& expectedChain()
{
    if (CalTestUtils::isDigital()) {
        return kBasebandChain;
    }
    return CalTestUtils::isMw() ? kMicrowaveChain : kStandardChain;
}

} // namespace

int TestDigJtag::run()
{
    return runPasses(*this, [&](Pass& pass) { pass.record(0, "JTAG Chain", [&] { return jtagTest(); }); });
}

bool TestDigJtag::jtagTest()
{
    static constexpr Part kParts[] = {
        {0x05044093, "XCF01S"},       // 0
        {0x05045093, "XCF02S"},       // 1
        {0x05046093, "XCF04S"},       // 2
        {0x05058093, "XCF16P"},       // 3
        {0x01414093, "XC3S200"},      // 4
        {0x0141C093, "XC3S400"},      // 5
        {0x01428093, "XC3S1000"},     // 6
        {0x01434093, "XC3S1500"},     // 7
        {0x00B7C0FF, "Brimwood"},     // 8
        {0x00000000, "unrecognized"}, // 9: ends the table, and is what shifts out behind the last device
    };
    const Chain& expected = expectedChain();

    // A reset loads every device's code into its data register.
    m_fi->sendScpi(":DIAG:FMWR:TEST 2100,2,0\n", -1);
    m_fi->sendScpi(":DIAG:FMWR:TEST 2103,1,1,\"11111010\"\n", -1);

    Chain found{};
    for (int& row : found) {
        if (!matchJtagPart(readId(), kParts, row)) {
            row = kUnknownPart;
        }
    }
    return CalTestUtils::intArrayCmp(found, expected);
}

uint32_t TestDigJtag::readId()
{
    m_fi->sendScpi("DIAG:FMWR:TEST 2103, 1, 1, \"0\"", -1);
    const auto reply = query<35>(*m_fi, "DIAG:FMWR:TEST? 2102, 31, 0");

    // An opening quote, then one digit a bit, the lowest first.
    const std::size_t length = std::strlen(reply.c_str());
    uint32_t code = 0;
    for (std::size_t bit = 0; bit < 32 && bit + 1 < length; ++bit) {
        const char digit = reply.c_str()[bit + 1];
        if (digit >= '0' && digit <= '9') {
            code |= static_cast<uint32_t>((digit - '0') & 1) << bit;
        }
    }
    return code;
}

bool TestDigJtag::matchJtagPart(uint32_t code, std::span<const Part> parts, int& row)
{
    const uint32_t withoutVersion = code & 0x0FFFFFFF;
    row = 0;
    while (parts[row].code != withoutVersion && parts[row].code != 0) {
        ++row;
    }
    logText(MEDIUM, "0x%08X    %s\n", code, parts[row].name);
    return parts[row].code == withoutVersion;
}
