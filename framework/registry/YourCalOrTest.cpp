#include "framework/registry/YourCalOrTest.h"

#include "framework/support/Finally.h"
#include "framework/utils/CalTestUtils.h"

YourCalOrTest::YourCalOrTest(FirmwareInterface* fi) : Routine{fi, 699, "Your Calibration"} {}

int YourCalOrTest::run()
{
    m_fi->operationStarted(getCalTestNumber());
    const bool adjusted = readChainIndex() && adjust();

    const char* name = getCalTestParameters().getName();
    const int answer = CalTestUtils::promptUser(name, "PASS", "FAIL", nullptr, "N/A", "ERROR", 1);
    const bool passed = adjusted && answer == 1;
    m_fi->writeResultText(Text<100>{"Test Status for %s:%s", name, passed ? ": PASS" : ": FAIL"}.c_str());
    m_fi->operationFinished(passed ? OPERATION_PASSED : OPERATION_FAILED);
    return 1;
}

int YourCalOrTest::setupForAdjustment()
{
    return 1;
}

bool YourCalOrTest::readChainIndex()
{
    int handle = 0;
    if (!m_fi->openCalArray("RF CHAIN INDEX", &handle)) {
        return false;
    }
    const Finally close{[&] { m_fi->closeCalArray(&handle); }};

    m_fi->getCalArrayLength(handle, &m_points);
    if (m_points > std::ssize(m_chainIndex)) {
        logError("YourCalOrTest::run", "Too many elements reading calibration array: %s\n", "RF CHAIN INDEX");
        return false;
    }
    for (int i = 0; i < m_points; ++i) {
        m_fi->readCalArrayValue(handle, i, &m_chainIndex[i]);
    }
    return true;
}

bool YourCalOrTest::adjust()
{
    int handle = 0;
    if (!m_fi->openCalArray("GAIN ADJUST 1", &handle)) {
        return false;
    }
    const Finally close{[&] { m_fi->closeCalArray(&handle); }};

    if (setupForAdjustment() == 0) {
        return false;
    }
    for (int i = 0; i < m_points; ++i) {
        m_fi->delayMsec(100); // measure at m_chainIndex[i] here, and write element i
        m_fi->setProgress(100 * i / m_points);
    }
    return m_fi->storeCalArrays();
}
