// Renders Varnelo's windows from a demonstration session to PNG files, on
// Qt's offscreen platform, for the documentation:
//
//   varnelo-screenshot --all docs      every window, one PNG each
//   varnelo-screenshot main.png        the main window alone
//   varnelo-screenshot --window config-window.png shot.png
//                                      one other window alone
//
// The terminals are simulated on loopback addresses and everything is kept in
// temporary folders; nothing leaves 127.0.0.0/8.

#include "render_shots.h"
#include "shot_session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>
#include <cstdio>
#include <optional>

namespace {

constexpr char kUsage[] =
    "usage: varnelo-screenshot [--size WxH] [--dark] [--window NAME] FILE.png\n"
    "                                    the main window, or the window NAME\n"
    "       varnelo-screenshot --all FOLDER  every window, one PNG each\n"
    "  --window NAME  the window whose --all file is NAME (config-window.png ...)\n"
    "  --size WxH  the main window resized to W by H (as maximised on that screen)\n"
    "  --dark      a dark theme (Fusion style, dark palette)\n"
    "  QT_SCALE_FACTOR=2 in the environment renders at 200 %\n";

// A dark theme as desktops set it: Fusion with a dark palette.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2b, 0x2b, 0x2b);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xe6, 0xe6, 0xe6);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    return p;
}

struct ShotOptions
{
    bool all = false;
    QString target; // FILE.png, or FOLDER with --all
    QSize size;     // invalid: the window's own size
    bool dark = false;
    QString window; // the --all file name of the window to render; empty: the main window
};

// The window whose --all file is named, or nothing.
std::optional<WindowShot> shotNamed(const QString &file)
{
    for (const WindowShot &shot : windowShots()) {
        if (shot.file == file)
            return shot;
    }
    return std::nullopt;
}

// Nothing when the arguments are not understood.
std::optional<ShotOptions> parseArguments(const QStringList &args)
{
    ShotOptions options;
    if (args.size() == 2 && args.first() == QLatin1String("--all")) {
        options.all = true;
        options.target = args.at(1);
        return options;
    }
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--dark")) {
            options.dark = true;
        } else if (arg == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList parts = args.at(++i).split(QLatin1Char('x'));
            bool wOk = false;
            bool hOk = false;
            const int w = parts.value(0).toInt(&wOk);
            const int h = parts.value(1).toInt(&hOk);
            if (parts.size() != 2 || !wOk || !hOk || w <= 0 || h <= 0)
                return std::nullopt;
            options.size = QSize(w, h);
        } else if (arg == QLatin1String("--window") && i + 1 < args.size()) {
            options.window = args.at(++i);
            if (!shotNamed(options.window))
                return std::nullopt;
        } else if (arg.startsWith(QLatin1Char('-')) || !options.target.isEmpty()) {
            return std::nullopt;
        } else {
            options.target = arg;
        }
    }
    if (options.target.isEmpty())
        return std::nullopt;
    return options;
}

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
    // Offscreen options given (offscreen:configfile=... for a screen of a
    // chosen size) are kept.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_defaultHandler = qInstallMessageHandler(dropPlatformNotices);
    QApplication app(argc, argv);
    const std::optional<ShotOptions> parsed = parseArguments(QApplication::arguments().mid(1));
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bool all = parsed->all;
    if (parsed->dark) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(darkPalette());
    }

    // The main window alone needs no configuration port: port 23 is left to
    // whoever else may be serving it.
    ShotSession::Options options;
    options.configPort23 = all || !parsed->window.isEmpty();
    ShotSession session(options);
    QString error;
    if (!session.start(&error)) {
        say(error);
        return 1;
    }

    QList<RenderedShot> rendered;
    bool done = false;
    if (all) {
        done = renderShots(session, parsed->target, {}, &rendered, &error);
    } else {
        RenderedShot one;
        const QSize size = parsed->size;
        done = renderShot(
            session, parsed->window.isEmpty() ? windowShots().first() : *shotNamed(parsed->window),
            parsed->target, &one, &error, [size](const WindowShot &, QWidget &window) {
                if (!size.isValid())
                    return;
                window.resize(size);
                QCoreApplication::processEvents();
                // The newest lines in view again, as after any new line.
                if (auto *memo = window.findChild<QPlainTextEdit *>(QStringLiteral("mmDados")))
                    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
            });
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
