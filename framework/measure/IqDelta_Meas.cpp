/*
 * Combines readings of an inner measurement, taken round the IQ test circle, into one number.
 * makeMeas() calls walkCircle(), which picks the CalTestUtils routine for the type and stores the
 * result.
 */
#include "framework/measure/IqDelta_Meas.h"

#include "framework/utils/CalTestUtils.h"

// `inner` must not be null, because its averaging count is read here. The delay of 0 is not what
// callers see: getMeasDelayMsec() asks the inner measurement.
IqDelta_Meas::IqDelta_Meas(FirmwareInterface* fi, const char* name, Meas* inner, MeasTypeDeltaEnum type, double value,
                           double minLimit, double maxLimit, double scaleFactor)
    : Meas{fi, name, value, 0, inner->getMeasNumAverages()},
      m_inner{inner},
      m_type{type},
      m_minLimit{minLimit},
      m_maxLimit{maxLimit},
      m_scaleFactor{scaleFactor}
{}

double IqDelta_Meas::walkCircle()
{
    const MeasTypeDeltaEnum type = getMeasType();
    const double minLimit = getMeasMinLimit();
    const double maxLimit = getMeasMaxLimit();
    const double scale = getScaleFactor();
    switch (type) {
    case I_OFFSET_DELTA:
    case I_OFFSET_SUM:
        return CalTestUtils::iqIOffsetDeltaMeas(*m_inner, minLimit, maxLimit, scale, type == I_OFFSET_SUM);
    case Q_OFFSET_DELTA:
    case Q_OFFSET_SUM:
        return CalTestUtils::iqQOffsetDeltaMeas(*m_inner, minLimit, maxLimit, scale, type == Q_OFFSET_SUM);
    case GAIN_IMB_DELTA:
        return CalTestUtils::iqGainImbDeltaMeas(*m_inner, minLimit, maxLimit, scale);
    case QUAD_IMB_DELTA:
        return CalTestUtils::iqQuadImbDeltaMeas(*m_inner, minLimit, maxLimit, scale);
    default:
        // A type outside the enum reads as 0 without touching the inner measurement.
        return 0.0;
    }
}
