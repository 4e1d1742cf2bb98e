#pragma once

#include <array>
#include <span>

enum ConnectionPathEnum : int {
    PATH_NONE = 0,
    PATH_RF_OUT_TO_SA = 1,
    PATH_RF_OUT_TO_LF_SENSOR = 2,
    PATH_RF_OUT_TO_HF_SENSOR = 3,
    PATH_SA_REF_OUT_TO_REF_IN = 4,
    PATH_HOUSE_REF_TO_SA_REF_IN = 5,
    PATH_SOURCE_TO_LAN = 6,
    PATH_SA_TO_LAN = 7,
    PATH_GPIB_CONVERTER_TO_PM = 8,
    PATH_OVEN_OUT_TO_REF_IN = 9,
};

/// The cables that the operator has been asked to connect. It outlives a routine, so that the next one with the same
/// cabling does not ask again.
class ConnectionState {
public:
    struct Connection {
        ConnectionPathEnum path;
        bool exclusive; ///< takes the place of the first path of its group
        int group;
        const char* text;
    };

    /// The blank record for a value that is no path.
    Connection getConnection(ConnectionPathEnum path) const;

    /// True when the path is in the table afterwards.
    bool connect(ConnectionPathEnum path);
    /// True when the path was in the table. Removing a cable needs no instruction.
    bool disconnect(ConnectionPathEnum path);
    /// Shows the instructions when they have changed since the operator confirmed them, or when forced.
    /// False when the operator declines.
    bool prompt(bool force);
    void clearPaths();

private:
    std::span<ConnectionPathEnum> inUse() { return std::span{m_paths}.first(m_count); }

    std::array<ConnectionPathEnum, 10> m_paths{};
    int m_count = 0;
    bool m_changed = false;
};
