#include "framework/utils/CalTestUtils.h"

FirmwareInterface* CalTestUtils::m_fi = nullptr;
Text<40> CalTestUtils::m_moduleName;
Text<60> CalTestUtils::m_moduleDesc;
Text<20> CalTestUtils::m_moduleVersion;
Text<40> CalTestUtils::m_logfileName;
int CalTestUtils::m_timingMarkerMsec = 0;
bool CalTestUtils::m_reportingLogLevel = false;
double CalTestUtils::m_percentComplete = 0.0;
double CalTestUtils::m_percentCompleteInc = 1.0;
double CalTestUtils::m_percentCompleteMax = 100.0;
bool CalTestUtils::m_abortRequested = false;
CalTestUtils::FittedHardware CalTestUtils::m_fitted;
constinit ConnectionState CalTestUtils::m_connect;

void CalTestUtils::resetState()
{
    m_fi = nullptr;
    m_moduleName = {};
    m_moduleDesc = {};
    m_moduleVersion = {};
    m_logfileName = {};
    m_timingMarkerMsec = 0;
    m_reportingLogLevel = false;
    m_percentComplete = 0.0;
    m_percentCompleteInc = 1.0;
    m_percentCompleteMax = 100.0;
    m_abortRequested = false;
    m_fitted = {};
    m_connect.clearPaths();
}

CalTestUtils::CalTestUtils()
{
    setModuleName("");
    setModuleVersion("");
}

void CalTestUtils::setFirmwareInterface(FirmwareInterface* fi)
{
    m_fi = fi;
}

FirmwareInterface* CalTestUtils::getFirmwareInterface()
{
    return m_fi;
}

void CalTestUtils::setModuleName(const char* text)
{
    m_moduleName = Text<40>::copyOf(text);
}

void CalTestUtils::setModuleDesc(const char* text)
{
    m_moduleDesc = Text<60>::copyOf(text);
}

void CalTestUtils::setModuleVersion(const char* text)
{
    m_moduleVersion = Text<20>::copyOf(text);
}

const char* CalTestUtils::getModuleName()
{
    return m_moduleName.c_str();
}

const char* CalTestUtils::getModuleDesc()
{
    return m_moduleDesc.c_str();
}

const char* CalTestUtils::getModuleVersion()
{
    return m_moduleVersion.c_str();
}
