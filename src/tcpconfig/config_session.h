#pragma once
// What the configuration window keeps for the whole run of the program: the
// record being edited, the record as last received and the protocol's two
// flags. The main window owns it and hands it to each configuration window it
// creates, so closing the window loses none of it.

#include "tcpconfig/config_record.h"
#include "tcpconfig/config_write_check.h"

struct ConfigSession
{
    ConfigRecord configRecord;
    // The record exactly as last received, to give an emptied text box its bytes back.
    ConfigRecord receivedCopy;
    // Set while controls are filled from a received record and between a read
    // request and its reply; text edits then leave the record alone.
    bool loadingFlag = false;
    // Set when the user disconnects; a connect notification then is not honoured.
    bool disconnectRequested = false;
    // Each write's verification, announced as it ends.
    ConfigWriteReports writeReports;
};
