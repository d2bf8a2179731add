#pragma once
// The text set-up menu a technician reaches on port 23 with a plain Telnet
// client. Saving ('&') writes the edited fields into the terminal's stored
// record, the one the framed protocol reads.

#include "config_port_handler.h"
#include "setup_menu.h"

class ConfigRecordStore;

class SetupMenuHandler : public ConfigPortHandler
{
public:
    // store: the terminal's record; it outlives the connection.
    explicit SetupMenuHandler(ConfigRecordStore &store);
    Reply receive(const QByteArray &bytes) override;

    [[nodiscard]] const SetupMenu &menu() const { return m_menu; }

private:
    ConfigRecordStore &m_store;
    SetupMenu m_menu;
};
