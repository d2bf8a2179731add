// gtest entry point for every test executable, on Qt's offscreen platform so
// that windows, pictures, timers and sockets work without a display. The
// application object is the smallest the executable links:
// VARNELO_TEST_APPLICATION 0 a QCoreApplication, 1 a QGuiApplication, 2 a
// QApplication.

#if VARNELO_TEST_APPLICATION == 2
#include <QApplication>
using TestApplication = QApplication;
#elif VARNELO_TEST_APPLICATION == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen options a run gives (offscreen:configfile=... for a screen of
    // a chosen size) are kept.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
