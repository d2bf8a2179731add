#pragma once
// The text set-up menu a technician reaches on port 23 with a plain Telnet client.

#include "config_port_handler.h"

class SetupMenuHandler : public ConfigPortHandler
{
public:
    Reply receive(const QByteArray &bytes) override;
};
