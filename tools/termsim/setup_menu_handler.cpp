#include "setup_menu_handler.h"

// Filled in by the set-up menu feature; until then keys get no answer.
ConfigPortHandler::Reply SetupMenuHandler::receive(const QByteArray &)
{
    return {};
}
