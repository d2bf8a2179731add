#pragma once
// Renders the staged windows of a screenshot session to PNG files.

#include "window_shots.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

struct RenderedShot
{
    QString path;
    QSize size;   // the window's, and so the picture's
    QString note; // from the stage
};

// Called with each window after its stage and before it is grabbed.
using InspectShot = std::function<void(const WindowShot &, QWidget &)>;

// Stages one window and saves its picture at path.
bool renderShot(ShotSession &session, const WindowShot &shot, const QString &path,
                RenderedShot *rendered, QString *error, const InspectShot &inspect = {});

// Stages the windows whose files are named (every window when none is) in
// their order and saves each as its file in folder, which is made when
// missing. Stops at the first that fails, with the reason in *error.
bool renderShots(ShotSession &session, const QString &folder, const QStringList &files,
                 QList<RenderedShot> *rendered, QString *error, const InspectShot &inspect = {});
