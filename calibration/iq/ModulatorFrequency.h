#pragma once

/// The frequency at which the IQ modulator works for an output frequency: the lowest band is made 1 GHz higher and
/// then mixed down.
constexpr double modulatorHz(double outputHz)
{
    return outputHz < 250e6 ? outputHz + 1e9 : outputHz;
}
