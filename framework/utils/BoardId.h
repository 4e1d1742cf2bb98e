#pragma once

#include "framework/host/FirmwareInterface.h"
#include "framework/support/Text.h"

/// The two fields of a board's identification that the routines go by.
struct BoardId {
    using Field = HostText<32>;

    Field revision;
    Field hardwareId;

    static BoardId read(FirmwareInterface& fi, const char* board)
    {
        Field unused[3];
        BoardId id;
        fi.getBoardId(board, unused[0].data(), unused[1].data(), unused[2].data(), id.revision.data(),
                      id.hardwareId.data());
        return id;
    }
};
