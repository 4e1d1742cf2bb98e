#pragma once

#include "calibration/power/MeterAdjustment.h"

#include <span>

/// 110 and 111: checks the output level every 50 MHz, at a low and a high level. It writes no calibration array.
class UserVerify : public MeterAdjustment {
public:
    explicit UserVerify(FirmwareInterface* fi);
    UserVerify(FirmwareInterface* fi, SystemAdjustmentsEnum number);

    int run() override;

private:
    enum class Ending { Passed, Failed, Aborted };

    struct Point {
        double hz;
        double levelDbm;
        double measuredDbm;

        double errorDb() const { return levelDbm - measuredDbm; }
    };

    Ending verify(PowerMeter_Meas& meter, std::span<const double> frequencies);
    Point measure(PowerMeter_Meas& meter, double hz, double levelDbm);
    static bool judge(const Point& point);
    static int askToContinue(const Point& point);
    void finish(Ending ending);
};
