#pragma once
// Arquivo > "Relatório": asks where to save the commissioning report and
// writes it as X.pdf and X.csv, telling the technician where it went or why it
// could not be written.

#include "report/commissioning_report.h"

class Prompts;

// True when both files were written; a cancelled dialog writes nothing and
// says nothing.
bool SaveCommissioningReport(const SessionJournal &journal,
                             const CommissioningReport::Header &header, Prompts &prompts,
                             const QString &startFolder);
