#pragma once
// The framed configuration protocol on port 23 (frames 0x82 ... 0x83).

#include "config_port_handler.h"

class FramedConfigHandler : public ConfigPortHandler
{
public:
    Reply receive(const QByteArray &bytes) override;
};
