// The biometric and graphic display tests against simulated terminals: a
// fingerprint read and drawn, several biometric terminals monitored with their
// keys, cards, inputs, templates and outputs, and a bitmap shown by a
// simulated graphic display.

#include "app/biometric_components.h"
#include "biometric_module.h"
#include "harness/main_window_fixture.h"
#include "peripheral_ports.h"
#include "peripherals/biometric_monitor.h"
#include "peripherals/display_image.h"
#include "peripherals/tfm_biometrico.h"
#include "peripherals/tfm_finger.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Col = BiometricMonitor::Column;

struct Simulated
{
    std::unique_ptr<SimTerminal> terminal;
    std::unique_ptr<PeripheralPorts> ports;
};

// Test fixture that opens the main window listening, with the fingerprint and biometric windows
// attached through the callback, and lets each test add simulated terminals with simulate().
class BiometricGraphicRoad : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(pictureDir.isValid());
        finger = std::make_unique<TfmFinger>();
        biometrico = std::make_unique<TfmBiometrico>();
        openListening({}, [&](TfmVarnelo &w) { w.attachBiometricWindows(*finger, *biometrico); });
    }

    // The simulated terminals and their ports are destroyed first, while the window and server
    // they are connected to still exist; the fingerprint and biometric windows are members that
    // outlive this reset.
    void TearDown() override
    {
        sims.clear();
        window.reset(); // before the windows joined to it
    }

    // Numbers terminals from 1 in the order they are made and connects each from the given
    // loopback source, then waits up to 5 s for the server to list a connection from that address
    // and for the terminal's display to show it. The returned reference stays valid after later
    // calls, because the terminal lives on the heap behind a unique_ptr that is moved, not copied,
    // when the vector grows.
    SimTerminal &simulate(const char *source)
    {
        SimTerminalSettings settings;
        settings.number = int(sims.size()) + 1;
        settings.source = QHostAddress(QString::fromLatin1(source));
        settings.port = port;
        settings.reconnectDelayMs = 200;
        Simulated s;
        s.terminal = std::make_unique<SimTerminal>(settings);
        // The ports are built on the terminal and write their pictures into the test's temporary
        // folder, which ports.picturePath() later points into.
        s.ports = std::make_unique<PeripheralPorts>(*s.terminal, pictureDir.path());
        QString error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void, and this one returns a reference.
        EXPECT_TRUE(s.terminal->start(&error)) << error.toStdString();
        sims.push_back(std::move(s));
        SimTerminal &t = *sims.back().terminal;
        EXPECT_TRUE(waitUntil(
            [&] { return core->server().FindConnection(QString::fromLatin1(source)) >= 0; },
            5000));
        EXPECT_TRUE(waitUntil([&] { return t.display().text().contains(source); }, 5000));
        return t;
    }

    void click(const char *name)
    {
        findNamed<QAbstractButton>(window.get(), QString::fromLatin1(name))->click();
    }

    BiometricMonitor &monitor() { return window->biometric()->monitor(); }

    QTemporaryDir pictureDir;
    std::unique_ptr<TfmFinger> finger;
    std::unique_ptr<TfmBiometrico> biometrico;
    std::vector<Simulated> sims;
};

// Compares a 152 by 200 area of the drawn image with the module's picture, shifted one column
// right and inverted in the red channel: a grey of 0 must be drawn with red 255, and 200 with 55.
// It returns false at the first mismatch, so waitUntil keeps polling until the whole picture is
// drawn.
bool drawnAsTheModulesPicture(const QImage &image)
{
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 152; ++x) {
            if (qRed(image.pixel(x + 1, y)) != 255 - BiometricModule::grey(x, y))
                return false;
        }
    }
    return true;
}

TEST_F(BiometricGraphicRoad, FingerprintIsReadAndDrawn)
{
    simulate("127.0.0.5");
    click("sbHabilitaBio");
    click("sbLer");
    // The fingerprint window is expected to be shown as soon as the read is asked for, before the
    // picture arrives.
    EXPECT_TRUE(finger->isVisible());
    ASSERT_TRUE(waitUntil([&] { return drawnAsTheModulesPicture(finger->image()); }, 8000));
}

TEST_F(BiometricGraphicRoad, FingerOnTheReaderStartsARead)
{
    SimTerminal &t = simulate("127.0.0.5");
    // Only the terminal's "finger" message is sent and no button is clicked, so the read must
    // start from the terminal's side.
    ASSERT_TRUE(t.send(*BiometricModule::scriptMessage("finger", nullptr)));
    ASSERT_TRUE(waitUntil([&] { return drawnAsTheModulesPicture(finger->image()); }, 8000));
}

TEST_F(BiometricGraphicRoad, SeveralTerminalsAreMonitored)
{
    SimTerminal &a = simulate("127.0.0.5");
    SimTerminal &b = simulate("127.0.1.5");
    findNamed<QCheckBox>(window.get(), QStringLiteral("cbBiometrico"))->click();
    // Checking cbBiometrico hides the main window, as asserted here.
    EXPECT_FALSE(window->isVisible());
    findNamed<QCheckBox>(biometrico.get(), QStringLiteral("cbSaveTemplete"))->click();

    // Dereferences what scriptMessage returns for the argument, so each call gives the bytes to
    // send.
    const auto message = [](const char *argument) {
        return *BiometricModule::scriptMessage(argument, nullptr);
    };
    ASSERT_TRUE(a.send(message("inputs 0110")));
    ASSERT_TRUE(b.send(message("card 1 0042")));
    // Both outputs of each new terminal go off at once.
    ASSERT_TRUE(waitUntil([&] { return a.display().portLog('c') == "\xff"; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return b.display().portLog('c') == "\xff"; }, 5000));
    const int rowA = monitor().rowOf(QStringLiteral("127.0.0.5"));
    const int rowB = monitor().rowOf(QStringLiteral("127.0.1.5"));
    ASSERT_GE(rowA, 0);
    ASSERT_GE(rowB, 0);
    EXPECT_EQ(monitor().cell(rowA, 4), QStringLiteral(" ,"));
    EXPECT_EQ(monitor().cell(rowA, 5), QStringLiteral(" ."));
    ASSERT_TRUE(
        waitUntil([&] { return monitor().cell(rowB, Col::Cp1) == QStringLiteral("0042"); }));

    ASSERT_TRUE(a.send(message("key <13>")));
    ASSERT_TRUE(
        waitUntil([&] { return monitor().cell(rowA, Col::Template) == QStringLiteral("Cr"); }));

    ASSERT_TRUE(b.send(message("template 5")));
    ASSERT_TRUE(waitUntil([&] { return monitor().cell(rowB, Col::Bio) == QStringLiteral(" : "); }));
    // The template is saved under the program folder's Template/ subfolder, with the file name
    // shown in row B's template column.
    const QString saved =
        folders.program + QStringLiteral("Template/") + monitor().cell(rowB, Col::Template);
    ASSERT_TRUE(QFile::exists(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved file holds the template message from its seventh byte on, followed by CRLF.
    EXPECT_EQ(file.readAll(), BiometricModule::templateMessage(5).mid(6) + "\r\n");

    auto *grid = findNamed<QTableView>(biometrico.get(), QStringLiteral("sgStatus"));
    // Clicking row A's S1 cell affects only terminal A: its port log grows by a second byte while
    // B's stays at the single byte from the start.
    emit grid->clicked(monitor().grid().index(rowA, Col::S1));
    ASSERT_TRUE(waitUntil([&] { return a.display().portLog('c') == "\xff\xfe"; }, 5000));
    EXPECT_EQ(b.display().portLog('c'), QByteArray("\xff"));
}

TEST_F(BiometricGraphicRoad, BitmapAppearsOnTheGraphicDisplay)
{
    simulate("127.0.0.5");
    // A white 128 by 64 picture with two black diagonals: for i = 0 the pixels (0,0) and (127,0)
    // are set, and for i = 63 the pixels (63,63) and (64,63).
    QImage picture(128, 64, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int i = 0; i < 64; ++i) {
        picture.setPixel(i, i, qRgb(0, 0, 0));
        picture.setPixel(127 - i, i, qRgb(0, 0, 0));
    }
    const QString path = folders.program + QStringLiteral("cross.bmp");
    ASSERT_TRUE(picture.save(path, "BMP"));
    // The queued answer is taken by the file prompt that btnBMP opens, so the path is chosen
    // without a dialog.
    prompts.fileAnswers.enqueue(path);
    click("btnBMP");
    click("btnEnviar");

    PeripheralPorts &ports = *sims.back().ports;
    ASSERT_TRUE(waitUntil([&] { return ports.graphic().hasImage(); }, 5000));
    EXPECT_EQ(ports.graphic().image(), DisplayImage::fromImage(picture, false));
    // The ports also write the shown picture as PNG and PBM; both, read back and converted to
    // RGB32, must match the original pixel for pixel.
    const QImage shown(ports.picturePath(QStringLiteral("png")));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), picture);
    const QImage pbm(ports.picturePath(QStringLiteral("pbm")));
    EXPECT_EQ(pbm.convertToFormat(QImage::Format_RGB32), picture);
}

} // namespace
