#include "setup_menu_handler.h"

SetupMenuHandler::SetupMenuHandler(SetupValues &settings) : m_settings(settings), m_menu(settings)
{
}

ConfigPortHandler::Reply SetupMenuHandler::receive(const QByteArray &bytes)
{
    Reply reply;
    reply.bytes = m_menu.receive(bytes);
    // A save keeps what had been edited when '&' was pressed.
    if (auto saved = m_menu.takeSaved())
        m_settings = *saved;
    return reply;
}
