/*
 * Presents the synthesizer routines as group 300, with fi passed on to their creator.
 */
#pragma once

#include "selftest/TestCreator.h"

class SynthesizerSelfTests : public CalTestType {
public:
    explicit SynthesizerSelfTests(FirmwareInterface* fi)
        : CalTestType{300, "Synthesizer Self Tests", TestCreator::CreateSynthesizerSTRoutines(fi)}
    {}
};
