#pragma once

#include "tests/support/Rig.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

/// Limit indices and record names, in the order reported.
using RecordList = std::vector<std::pair<int, std::string>>;

RecordList recordsOf(const sim::RunResult& result);
std::vector<int> indicesOf(const sim::RunResult& result);
/// Fails the test when there is no such record.
double valueOf(const sim::RunResult& result, const std::string& record);

struct ExpectedRecord {
    int index;
    std::string name;
    double coefficient = 0.0; ///< of its temperature term
};

/// The self-test reports just these records, with temperature terms that vanish at `referenceCelsius`.
/// A record with a term must be 0 without it while every test point reads 0 V.
void expectRecords(const sim::Profile& instrument, int number, const std::vector<ExpectedRecord>& records,
                   double referenceCelsius = 38.6);

/// The same for a self-test that searches, and so needs the real readings: compares two runs between which only the
/// temperature sensor moves.
void expectRecordsAfterSearches(const sim::Profile& instrument, int number, const std::vector<ExpectedRecord>& records);

/// Each self-test from `first` to `last` that the instrument has passes, alone and all in a row, with no search
/// failing on the way.
void expectHealthy(const sim::Profile& instrument, int first, int last);

/// The latches, set to unusual values beforehand, are as they were after a whole run and after an abort at the
/// pause of each record.
void expectLatchesRestored(const sim::Profile& instrument, int number, const std::vector<std::string>& latches);

struct Fault {
    std::string description;
    std::function<void(Rig&)> apply;
};

Fault stuck(const std::string& latch, uint32_t value);
Fault forced(const std::string& point, double volts);

struct BrokenPart {
    Fault fault;
    int number;         ///< the self-test that must catch it
    std::string record; ///< and the record, among any others
};

void expectCaught(const sim::Profile& instrument, const std::vector<BrokenPart>& parts);
