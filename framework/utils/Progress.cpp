#include "framework/utils/CalTestUtils.h"

bool CalTestUtils::setPercentComplete(double percent)
{
    m_percentComplete = minValue(percent, m_percentCompleteMax);
    m_fi->setProgress(toInt(m_percentComplete));
    return abortRequested();
}

bool CalTestUtils::incPercentComplete(double step)
{
    return setPercentComplete(m_percentComplete + step);
}

bool CalTestUtils::incPercentComplete()
{
    return incPercentComplete(m_percentCompleteInc);
}

double CalTestUtils::getPercentComplete()
{
    return m_percentComplete;
}

double CalTestUtils::getPercentCompleteMax()
{
    return m_percentCompleteMax;
}

void CalTestUtils::setPercentCompleteInc(double step)
{
    m_percentCompleteInc = step;
}

void CalTestUtils::setPercentCompleteMax(double max)
{
    m_percentCompleteMax = max;
}

bool CalTestUtils::abortRequested()
{
    m_abortRequested |= query<100>(*m_fi, ":DIAG:FPANEL:ABORT?").integer().value_or(0) > 0;
    return m_abortRequested;
}

bool CalTestUtils::getAbortStatus()
{
    return m_abortRequested;
}

void CalTestUtils::resetAbortStatus()
{
    m_abortRequested = false;
}

void CalTestUtils::setAbortStatus()
{
    m_abortRequested = true;
    m_fi->sendScpi(":DIAG:FPANEL:ABORT", -1);
    logText(LOW, "\n\n*****************************"
                 "\n**** SW ABORT REQUESTED *****"
                 "\n*****************************\n\n");
}
