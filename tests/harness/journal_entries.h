#pragma once
// The session journal as tests read it: a terminal's entry, and a loopback
// terminal connected once the journal has it as connected. Header only, free
// of widgets.

#include "harness/loopback_client.h"
#include "report/session_journal.h"

#include <gtest/gtest.h>
#include <memory>

// The entry of address; an empty one, and a failure, when there is none.
inline const SessionJournal::Terminal &journalEntry(const SessionJournal &journal,
                                                    const char *address)
{
    static const SessionJournal::Terminal none;
    const SessionJournal::Terminal *t = journal.find(QString::fromLatin1(address));
    EXPECT_NE(t, nullptr) << address;
    return t ? *t : none;
}

// A terminal from source connected to port, once the journal lists it as connected.
inline std::unique_ptr<LoopbackClient> connectJournaled(const SessionJournal &journal,
                                                        const char *source, quint16 port)
{
    auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
    EXPECT_TRUE(client->connectTo(port));
    const QString address = QString::fromLatin1(source);
    EXPECT_TRUE(waitUntil([&] {
        const SessionJournal::Terminal *t = journal.find(address);
        return t && t->connected;
    })) << source;
    return client;
}
