#pragma once

#include "framework/support/Hardware.h"
#include "selftest/pattern/Pass.h"

#include <span>

/// A record whose value is the plain reading of a test point.
struct PointRecord {
    int index;
    const char* name;
    const char* point;
};

void recordPoints(Pass& pass, FirmwareInterface& fi, std::span<const PointRecord> records,
                  Sampling sampling = kStandardSampling);
