#pragma once
// The framed configuration protocol on port 23 (frames 0x82 ... 0x83), played
// against the terminal's stored record: status, read and unlock with the
// password, write, reboot and logo.

#include "config_port_handler.h"

#include <optional>

class ConfigRecordStore;

class FramedConfigHandler : public ConfigPortHandler
{
public:
    // store: the terminal's record; it outlives the connection.
    explicit FramedConfigHandler(ConfigRecordStore &store);

    Reply receive(const QByteArray &bytes) override;
    [[nodiscard]] bool unlocked() const { return m_unlocked; }

private:
    // The next complete request at the head of what has arrived, if any.
    std::optional<QByteArray> takeRequest();
    Reply answer(const QByteArray &request);

    ConfigRecordStore &m_store;
    QByteArray m_pending;
    bool m_unlocked = false;
};
