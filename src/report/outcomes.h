#pragma once
// What the session's record says of a test or a configuration write: shared
// by the parts that run them, which announce it, and by the journal and the
// report, which keep and show it.

enum class PeripheralTest
{
    Display,
    Outputs,
    SerialLoopback,
    Printer,
    Scale,
    Biometric,
};

enum class TestOutcome
{
    Sent,   // the command went out; the terminal gives no answer to check
    Passed, // the terminal's answer was checked and found right
    Failed, // not sent (no connection), or the answer was wrong or missing
};

enum class WriteCheck
{
    Verified,   // the record read back equals the one written
    Mismatch,   // read back with fields that differ
    Refused,    // the terminal refused the record
    Unverified, // taken, but the read-back did not come
};
