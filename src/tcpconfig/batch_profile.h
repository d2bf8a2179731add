#pragma once
// What a batch writes to each terminal: a model record and the groups of
// fields taken from it; every other byte stays as the terminal sent it.

#include "tcpconfig/config_record.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace BatchProfile {

enum class Group
{
    Network,  // ports, remote server, gateway, mask, time-outs, link (never the IP or MAC)
    Serial,   // both serial ports and their time-outs
    Protocol, // the emulation and its Telnet connection and login
    Keyboard,
    Password
};

inline constexpr Group kGroups[] = {Group::Network, Group::Serial, Group::Protocol, Group::Keyboard,
                                    Group::Password};

// The group's caption in the batch window.
[[nodiscard]] QString caption(Group group);
// The record offsets the group's fields occupy, ascending.
[[nodiscard]] QList<int> offsets(Group group);

// The terminal's record with the groups' bytes taken from the model; with
// modelOffsets, only those of them the model holds.
[[nodiscard]] ConfigRecord apply(const ConfigRecord &terminal, const ConfigRecord &model,
                                 const QList<Group> &groups,
                                 const std::optional<QSet<int>> &modelOffsets = std::nullopt);

// The password a terminal answers to once the groups are written: the model's
// when the password group is among them, else the one it had.
[[nodiscard]] QByteArray passwordAfter(const ConfigRecord &model, const QList<Group> &groups,
                                       const QByteArray &password);

} // namespace BatchProfile
