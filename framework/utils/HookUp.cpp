#include "framework/utils/CalTestUtils.h"

bool CalTestUtils::connect(ConnectionPathEnum path)
{
    return m_connect.connect(path);
}

bool CalTestUtils::disconnect(ConnectionPathEnum path)
{
    return m_connect.disconnect(path);
}

bool CalTestUtils::prompt(bool force)
{
    return m_connect.prompt(force);
}

void CalTestUtils::clearPaths()
{
    m_connect.clearPaths();
}
