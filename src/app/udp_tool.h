#pragma once
// Makes the main window's "UDP Config" open the UDP configuration window (with
// its ARP table window) for the selected terminal, or for the PC itself.

#include <memory>

class TfmVarnelo;
class VarneloCore;
struct UdpWindowState;

// The state is shared by every UDP window made during the program's run.
void InstallUdpTool(TfmVarnelo &window, VarneloCore &core, std::shared_ptr<UdpWindowState> state);
