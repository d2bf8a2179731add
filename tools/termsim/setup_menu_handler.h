#pragma once
// The text set-up menu a technician reaches on port 23 with a plain Telnet
// client. Saving ('&') stores the edited values in the terminal's settings,
// which outlive the connection.

#include "config_port_handler.h"
#include "setup_menu.h"

class SetupMenuHandler : public ConfigPortHandler
{
public:
    explicit SetupMenuHandler(SetupValues &settings);
    Reply receive(const QByteArray &bytes) override;

    [[nodiscard]] const SetupMenu &menu() const { return m_menu; }

private:
    SetupValues &m_settings;
    SetupMenu m_menu;
};
