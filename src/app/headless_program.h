#pragma once
// varnelo --headless: the core run by the headless monitor under a
// QCoreApplication, with no display needed, until SIGTERM, SIGINT or SIGHUP.

struct CommandLine;

int RunHeadless(const CommandLine &cmd, int &argc, char **argv);
