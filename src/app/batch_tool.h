#pragma once
// Makes the main window's Ferramentas › "Configuração em Lote" open the batch
// configuration window for the terminals selected in the grid.

class TfmVarnelo;
class VarneloCore;

void InstallBatchTool(TfmVarnelo &window, VarneloCore &core);
