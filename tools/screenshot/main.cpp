// Renders Varnelo's windows from a demonstration session to PNG files, on
// Qt's offscreen platform, for the documentation:
//
//   varnelo-screenshot --all docs      every window, one PNG each
//   varnelo-screenshot main.png        the main window alone
//
// The terminals are simulated on loopback addresses and everything is kept in
// temporary folders; nothing leaves 127.0.0.0/8.

#include "render_shots.h"
#include "shot_session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr char kUsage[] = "usage: varnelo-screenshot FILE.png      the main window\n"
                          "       varnelo-screenshot --all FOLDER  every window, one PNG each\n";

// The offscreen platform warns about each window feature it lacks (size hints,
// raising); none of it matters to a picture.
QtMessageHandler g_defaultHandler = nullptr;

void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_defaultHandler(type, context, text);
}

void say(const QString &text)
{
    std::fprintf(stderr, "varnelo-screenshot: %s\n", qPrintable(text));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    const bool all = args.size() == 2 && args.first() == QLatin1String("--all");
    if (!all && (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // The main window alone needs no configuration port: port 23 is left to
    // whoever else may be serving it.
    ShotSession::Options options;
    options.configPort23 = all;
    ShotSession session(options);
    QString error;
    if (!session.start(&error)) {
        say(error);
        return 1;
    }

    QList<RenderedShot> rendered;
    bool done = false;
    if (all) {
        done = renderShots(session, args.at(1), {}, &rendered, &error);
    } else {
        RenderedShot one;
        done = renderShot(session, windowShots().first(), args.first(), &one, &error);
        rendered.append(one);
    }
    for (const RenderedShot &shot : std::as_const(rendered)) {
        std::printf("%s (%dx%d)\n", qPrintable(QDir::toNativeSeparators(shot.path)),
                    shot.size.width(), shot.size.height());
        if (!shot.note.isEmpty())
            say(QStringLiteral("%1 %2").arg(QFileInfo(shot.path).fileName(), shot.note));
    }
    for (const QString &dialog : session.platform().prompts().shown())
        say(QStringLiteral("the program asked: %1").arg(dialog));
    if (!done) {
        say(error);
        return 1;
    }
    return 0;
}
