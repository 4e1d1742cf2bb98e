/*
 * Asks the instrument which kind of IQ calibration it wants, runs that one and reports the
 * outcome, and holds the limits and bands for this board revision. run() calls the user and full
 * kinds directly. The DC kind goes through runDcKind(), which first checks that there is a signal
 * path to null and reloads the arrays if the nulling fails or is aborted. Replies are compared
 * whole, with their line feed.
 */
#include "calibration/iq/CalIq.h"

#include "calibration/ErrorReport.h"
#include "framework/utils/CalTestUtils.h"

namespace {

// Listed by rising top frequency. Above the last top, 6 GHz, calIqFreqOptimizations() finds no
// band and returns false.
constexpr IqBand kBands[] = {
    {.topHz = 350e6, .toleranceFactor = 1.0, .delayFactor = 1.0, .alcRefOffset = -250},
    {.topHz = 2.2e9, .toleranceFactor = 1.5, .delayFactor = 1.0, .alcRefOffset = -250},
    {.topHz = 2.8e9, .toleranceFactor = 1.8, .delayFactor = 2.0, .alcRefOffset = 400},
    {.topHz = 3.0e9, .includesTop = true, .toleranceFactor = 2.0, .delayFactor = 2.0, .alcRefOffset = 750},
    {.topHz = 3.15e9, .toleranceFactor = 2.0, .delayFactor = 2.0, .alcRefOffset = 450},
    {.topHz = 3.5e9, .toleranceFactor = 2.0, .delayFactor = 2.0, .alcRefOffset = 800},
    {.topHz = 3.8e9, .toleranceFactor = 2.5, .delayFactor = 2.0, .alcRefOffset = 1000},
    {.topHz = 4.7e9, .toleranceFactor = 3.0, .delayFactor = 3.0, .alcRefOffset = 350},
    {.topHz = 5.83e9, .toleranceFactor = 3.0, .delayFactor = 3.0, .alcRefOffset = 950},
    {.topHz = 6.0e9, .includesTop = true, .toleranceFactor = 2.0, .delayFactor = 2.0, .alcRefOffset = 0},
};

constexpr IqRevision kRevision{.className = "CalIq",
                               .biasPercent = 95.0,
                               .fullScaleVolts = 1.53,
                               .tolerances = {.quad = 0.012, .gain = 0.008, .offset = 0.006},
                               .dcToleranceFactor = 0.5,
                               .dcFilterAboveHz = 3.5e9,
                               .bands = kBands,
                               .multiplierLogWidth = 12,
                               .multiplierLogDigits = 9};

struct Precondition {
    const char* query;
    const char* reply;
    const char* message;
};

// Checked in this order, and only the first that does not hold is logged.
constexpr Precondition kDcPreconditions[] = {
    {":OUTPUT:MOD?", "1\n", "Modulation State is OFF."},
    {":DM:STATE?", "1\n", "IQ System not active."},
    {":DM:CORR:OPT?", "RFO\n", "Optimized Path not RF Output."},
};

} // namespace

CalIq::CalIq(FirmwareInterface* fi) : CalIq{fi, kRevision} {}

// Only a reference to `revision` is kept, so it must outlive the object. kRevision does, being a
// constant at namespace scope.
CalIq::CalIq(FirmwareInterface* fi, const IqRevision& revision)
    : Routine{fi, 301, "IQ Calibration"}, m_revision{revision}
{}

int CalIq::run()
{
    const CalTestParameters& parameters = getCalTestParameters();
    CalTestUtils::calTestBegin(parameters, false);

    const auto kind = query<100>(*m_fi, "CAL:IQ:TYPE?");
    const bool dc = kind == "DC\n";
    bool ok = false;
    if (dc) {
        ok = runDcKind();
    } else if (kind == "USER\n") {
        ok = calIqUser();
    } else if (kind == "FULL\n") {
        ok = calIqFull();
    } else {
        // `ok` stays false here, so an unknown kind is reported as a failed calibration.
        logError(parameters.getName(), "IQ Calibration Type not found.");
    }

    // A refresh would replace what the DC kind has left in the hardware.
    endAndReport(*m_fi, parameters, ok,
                 {.preset = false, .refresh = !dc, .flush = !dc, .failureError = "Err_Cal_IQ_Failure"});
    // The same value for success and failure: the verdict has gone to endAndReport() in `ok`.
    return 1;
}

bool CalIq::runDcKind()
{
    for (const Precondition& precondition : kDcPreconditions) {
        if (query<100>(*m_fi, precondition.query) != precondition.reply) {
            logError(getCalTestParameters().getName(), "%s", precondition.message);
            return true; // there is nothing to null, which is no fault of the instrument
        }
    }
    const bool ok = calIqDc();
    // The abort is tested separately because a step that was aborted may still return true.
    if (!ok || CalTestUtils::getAbortStatus()) {
        logText(LOW, "%s\n", "REFRESHing the calibration arrays from RAM to FW.");
        m_fi->sendScpi("SERV:PROD:CAL:REFR", -1);
    }
    return ok;
}

Text<60> CalIq::qualified(const char* operation) const
{
    // Gives "CalIq::calIqDc", for example. The class part comes from the revision, so a derived
    // class with a revision of its own is logged under that name.
    return Text<60>{"%s::%s", m_revision.className, operation};
}
