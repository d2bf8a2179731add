#include "framed_config_handler.h"

// Filled in by the configuration features; until then frames get no answer.
ConfigPortHandler::Reply FramedConfigHandler::receive(const QByteArray &)
{
    return {};
}
