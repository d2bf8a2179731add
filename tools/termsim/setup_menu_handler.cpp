#include "setup_menu_handler.h"

#include "config_record_store.h"

SetupMenuHandler::SetupMenuHandler(ConfigRecordStore &store)
    : m_store(store), m_menu(SetupValues::fromRecord(store.record()))
{
}

ConfigPortHandler::Reply SetupMenuHandler::receive(const QByteArray &bytes)
{
    Reply reply;
    reply.bytes = m_menu.receive(bytes);
    // A save keeps what had been edited when '&' was pressed.
    if (auto saved = m_menu.takeSaved())
        m_store.storeNetwork(*saved);
    return reply;
}
