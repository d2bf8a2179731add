#pragma once
// The windows a screenshot session renders: for each, the file it is saved as
// and how it is brought to the state it is shown in. They are staged in the
// order listed, since later ones build on earlier ones (the ARP window opens
// from the UDP window; monitoring the biometric terminals hides the main
// window).

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class ShotSession;

struct StageResult
{
    QWidget *window = nullptr; // what to grab; null when the stage failed
    QString problem;           // why it failed
    QString note;              // anything the user should know about the picture
};

struct WindowShot
{
    QString file;  // "main-window.png"
    QString shows; // a few words for messages
    std::function<StageResult(ShotSession &)> stage;
};

[[nodiscard]] const QList<WindowShot> &windowShots();

// The stages, one per window.
namespace Stage {
StageResult mainWindow(ShotSession &session);
StageResult udpWindow(ShotSession &session);
StageResult arpWindow(ShotSession &session);
StageResult batchWindow(ShotSession &session);
StageResult configWindow(ShotSession &session);
StageResult configTerminal(ShotSession &session);
StageResult fingerWindow(ShotSession &session);
StageResult biometricWindow(ShotSession &session);
} // namespace Stage
