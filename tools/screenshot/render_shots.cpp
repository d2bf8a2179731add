/*
 * Turns the stage functions listed by windowShots into PNG files. renderShots checks every
 * requested name, makes the folder, then calls renderShot for each selected shot in list order.
 * renderShot runs the stage, drains pending events, lets the optional inspect callback look at the
 * window, grabs it and records its path, size and note. The first failure stops the run and is
 * reported through error.
 */
#include "render_shots.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

bool renderShot(ShotSession &session, const WindowShot &shot, const QString &path,
                RenderedShot *rendered, QString *error, const InspectShot &inspect)
{
    // Every failure message is prefixed with the shot's file, for example "udp-window.png: cannot
    // write …".
    const auto fail = [&](const QString &message) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(shot.file, message);
        return false;
    };
    const StageResult staged = shot.stage(session);
    if (!staged.window)
        return fail(staged.problem);
    // Layouts and repaints that the stage set off come first.
    QCoreApplication::processEvents();
    if (inspect)
        inspect(shot, *staged.window);
    const QPixmap picture = staged.window->grab();
    if (picture.isNull() || !picture.save(path, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(path));
    if (rendered)
        *rendered = {path, staged.window->size(), staged.note};
    return true;
}

bool renderShots(ShotSession &session, const QString &folder, const QStringList &files,
                 QList<RenderedShot> *rendered, QString *error, const InspectShot &inspect)
{
    for (const QString &file : files) {
        // All names are checked before anything is staged, so a misspelt name fails without making
        // the folder or writing any picture.
        const bool known = std::any_of(windowShots().begin(), windowShots().end(),
                                       [&](const WindowShot &shot) { return shot.file == file; });
        if (!known) {
            if (error)
                *error = QStringLiteral("no window is saved as %1").arg(file);
            return false;
        }
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    for (const WindowShot &shot : windowShots()) {
        // An empty list selects every shot, and the order always comes from windowShots, not from
        // files.
        if (!files.isEmpty() && !files.contains(shot.file))
            continue;
        RenderedShot one;
        if (!renderShot(session, shot, QDir(folder).filePath(shot.file), &one, error, inspect))
            return false;
        if (rendered)
            rendered->append(one);
    }
    return true;
}
