// The simulator is built from the same headers as the modules, so it would never notice a slot that moved. The
// instrument's firmware would call the wrong operation.

#include "framework/host/CalTestModule.h"
#include "framework/host/FirmwareInterface.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>

namespace {

/// On both processors a pointer to a virtual operation starts with its offset in the dispatch table, plus 1.
template <class Operation>
std::size_t slotOf(Operation operation)
{
    return (std::bit_cast<std::array<std::size_t, 2>>(operation)[0] - 1) / sizeof(void*);
}

template <class... Operations>
void expectSlotsInOrder(Operations... operations)
{
    std::size_t expected = 0;
    for (const std::size_t slot : {slotOf(operations)...}) {
        EXPECT_EQ(slot, expected++);
    }
}

} // namespace

TEST(HostContract, TheServiceObjectKeepsItsSlots)
{
    using F = FirmwareInterface;
    static_assert(sizeof(F) == sizeof(void*) && !std::has_virtual_destructor_v<F>);
    expectSlotsInOrder(&F::registerModule, &F::registerOperation, &F::operationStarted, &F::operationFinished,
                       &F::getFlag, &F::reserved1, &F::setFlag, &F::reserved2, &F::setLatch, &F::readLatch,
                       &F::readAbusPoint, &F::setOutputFrequency, &F::setOutputPower, &F::getOutputFrequency,
                       &F::getOutputPower, &F::setRfOutput, &F::getRfOutput, &F::presetInstrument, &F::sendScpi,
                       &F::readScpi, &F::isBoardPresent, &F::getBoardId, &F::isOptionInstalled, &F::getMainFwRevision,
                       &F::getInstrumentModel, &F::openCalArray, &F::readCalArrayValue, &F::writeCalArrayValue,
                       &F::resizeCalArray, &F::getCalArrayLength, &F::closeCalArray, &F::storeCalArrays,
                       &F::getTestLimits, &F::connectRemote, &F::writeRemote, &F::readRemote, &F::setRemoteTimeout,
                       &F::disconnectRemote, &F::openLogfile, &F::writeLogfile, &F::closeLogfile, &F::writeResultText,
                       &F::recordTestResult, &F::promptOperator, &F::setProgress, &F::delayMsec, &F::getMsecClock);
}

TEST(HostContract, TheModuleObjectKeepsItsSlots)
{
    using M = CalTestModule;
    static_assert(sizeof(M) == sizeof(void*) && std::has_virtual_destructor_v<M>);
    expectSlotsInOrder(&M::registerOperations, &M::getName, &M::getGroupName, &M::getRecoverType, &M::perform);
}
