#include "simulator/firmware/Firmware.h"

namespace sim {
namespace {

constexpr int kLongestArray = 6000;

/// These operations have no result, so the module learns of a failure from the error queue.
void failAccess(Backplane& backplane, const std::string& complaint)
{
    backplane.errorQueues.push(-222, "Data out of range");
    backplane.complain(complaint);
}

std::vector<double>* findArray(Backplane& backplane, int handle)
{
    std::vector<double>* array = backplane.arrays.find(handle);
    if (array == nullptr) {
        failAccess(backplane, "unknown array handle " + std::to_string(handle));
    }
    return array;
}

double* findElement(Backplane& backplane, int handle, int index)
{
    std::vector<double>* array = findArray(backplane, handle);
    if (array == nullptr) {
        return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(array->size())) {
        failAccess(backplane,
                   "no element " + std::to_string(index) + " in an array of " + std::to_string(array->size()));
        return nullptr;
    }
    return &(*array)[index];
}

} // namespace

bool Firmware::openCalArray(const char* name, int* handle)
{
    *handle = m_backplane.arrays.open(name);
    if (*handle == 0) {
        m_backplane.complain(std::string{"unknown array '"} + name + "'");
    }
    return *handle != 0;
}

void Firmware::readCalArrayValue(int handle, int index, double* value)
{
    if (const double* element = findElement(m_backplane, handle, index)) {
        *value = *element;
    }
}

void Firmware::writeCalArrayValue(int handle, int index, const double* value)
{
    if (double* element = findElement(m_backplane, handle, index)) {
        *element = *value;
    }
}

bool Firmware::resizeCalArray(int handle, int count)
{
    std::vector<double>* array = findArray(m_backplane, handle);
    if (array == nullptr || count < 0 || count > kLongestArray) {
        return false;
    }
    array->resize(count);
    return true;
}

void Firmware::getCalArrayLength(int handle, int* count)
{
    if (const std::vector<double>* array = findArray(m_backplane, handle)) {
        *count = static_cast<int>(array->size());
    }
}

void Firmware::closeCalArray(int* handle)
{
    if (findArray(m_backplane, *handle) != nullptr) {
        m_backplane.arrays.close(*handle);
        *handle = 0;
    }
}

bool Firmware::storeCalArrays()
{
    const bool stored = m_backplane.arrays.store();
    if (!stored) {
        m_result.warnings.push_back("cannot write '" + m_backplane.arrays.file().string() + "'");
    }
    return stored;
}

} // namespace sim
