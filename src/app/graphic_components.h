#pragma once
// The graphic display test with its view: made by the main window and wired to
// the widgets of the tab "Grafico" here.

#include "app/graphic_panel.h"

#include <memory>

class GraphicDisplay;
class Prompts;
class TerminalServer;

class GraphicComponents
{
public:
    GraphicComponents(GraphicPanel panel, TerminalServer &server, Prompts &prompts,
                      const QString &programFolder);
    ~GraphicComponents();

    [[nodiscard]] GraphicDisplay &display() { return *m_display; }

private:
    MainGraphicView m_view;
    std::unique_ptr<GraphicDisplay> m_display;
};
