#pragma once
// Feeds the session journal from the parts that see what happens to the
// terminals: the server's connections and data, the status poll's echoes and
// drops, the peripheral tests and the configuration writes.

class ArpMacTable;
class Clock;
class ConfigWriteReports;
class SessionJournal;
class StatusPoller;
class TerminalServer;

struct JournalSources
{
    TerminalServer &server;
    StatusPoller &poller;
    ConfigWriteReports &configWrites;
    const ArpMacTable &arp; // the maker's MAC ranges as currently set
    const Clock &clock;
};

void ConnectSessionJournal(SessionJournal &journal, const JournalSources &sources);
