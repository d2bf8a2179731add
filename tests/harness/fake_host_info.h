#pragma once
// A HostInfo for tests: the PC's addresses and Windows family are whatever the
// test sets.

#include "platform/local_addresses.h"

class FakeHostInfo final : public HostInfo
{
public:
    FakeHostInfo() = default;
    explicit FakeHostInfo(QStringList addresses) : addresses(std::move(addresses)) {}

    [[nodiscard]] QStringList localAddresses() const override { return addresses; }
    [[nodiscard]] QString osKind() const override { return kind; }

    QStringList addresses;
    QString kind = QStringLiteral("WinNT");
};
