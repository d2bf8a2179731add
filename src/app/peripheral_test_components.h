/*
 * Declares the view that adapts the main window's test widgets to PeripheralTestsView, and the
 * owner that builds the serial loop-back, printer and scale tests around the COM port.
 * PeripheralTestComponents receives its collaborators as references in Parts, so they must outlive
 * it. It owns the port, the three tests and the memo event filter, and it can swap the port later
 * through useComPort.
 */
#pragma once
// The main window's serial loop-back, printer and scale tests with their view
// and the PC's COM port ComPort1: made by the window after the other
// peripheral tests, and wired to the widgets and menu items here.

#include "app/peripheral_tests_panel.h"
#include "peripherals/peripheral_tests_view.h"
#include "platform/serial_port.h"

#include <QObject>
#include <memory>

class DisplayTests;
class IniProfile;
class MessageHandler;
class PeripheralView;
class PrinterTests;
class CommandConsole;
class QPlainTextEdit;
class QTimer;
class ScaleReading;
class SerialLoopback;
class ServerView;
class TerminalServer;
struct MainMenu;
struct Platform;
struct SessionState;

class MainPeripheralTestsView final : public PeripheralTestsView
{
public:
    // menu must be non-null for flowControlTicked and tickSpeed, and mmDados must be non-null for
    // the memo methods; edPortaCom may be null.
    struct Widgets
    {
        PeripheralTestsPanel panel;
        QWidget *edPortaCom = nullptr;
        QPlainTextEdit *mmDados = nullptr;
        const MainMenu *menu = nullptr;
    };

    explicit MainPeripheralTestsView(Widgets widgets) : m_w(std::move(widgets)) {}
    [[nodiscard]] const Widgets &widgets() const { return m_w; }

    [[nodiscard]] bool serialTestTicked() const override;
    void setSerialTestTicked(bool ticked) override;
    [[nodiscard]] QString comPortText() const override;
    void setComPortEnabled(bool enabled) override;
    void showCts(Cts state) override;
    [[nodiscard]] bool flowControlTicked() const override;
    void tickSpeed(int baudRate) override;
    void setMemoBold() override;
    void setMemoRed() override;
    void focusMemo() override;
    void keepMemoLines(int count) override;
    [[nodiscard]] QString copiesText() const override;
    void setCopyCaption(const QString &caption) override;
    [[nodiscard]] bool printViaTerminalTicked() const override;
    [[nodiscard]] bool scaleTicked() const override;

private:
    Widgets m_w;
};

class PeripheralTestComponents
{
public:
    // Everything except widgets and comPort is held by reference, so the window must keep these
    // objects alive longer than the components.
    struct Parts
    {
        TerminalServer &server;
        ServerView &serverView;
        MessageHandler &messages;
        PeripheralView &view;
        DisplayTests &display;
        CommandConsole &console;
        SessionState &session;
        IniProfile &settings;
        const Platform &platform;
        QTimer &tmPeriferico;
        QTimer &tmTesteSerial;
        const MainMenu &menu;
        MainPeripheralTestsView::Widgets widgets;
        // The COM port; the window's own QtSerialPortDevice when null.
        std::unique_ptr<SerialPort> comPort;
    };

    explicit PeripheralTestComponents(Parts parts);
    ~PeripheralTestComponents();

    [[nodiscard]] SerialLoopback &loopback() { return *m_loopback; }
    [[nodiscard]] PrinterTests &printers() { return *m_printers; }
    [[nodiscard]] ScaleReading &scale() { return *m_scale; }
    // Safe to dereference: the constructor fills m_comPort when Parts brings none.
    [[nodiscard]] SerialPort &comPort() { return *m_comPort; }
    // Puts another device behind ComPort1 (a closed one).
    void useComPort(std::unique_ptr<SerialPort> port);

private:
    void connectWidgets(const MainMenu &menu, QTimer &tmTesteSerial, QPlainTextEdit *mmDados);
    void connectComPort();

    // Members are destroyed in reverse order, so the tests go before m_comPort and m_view, which
    // were handed to them by reference.
    MainPeripheralTestsView m_view;
    std::unique_ptr<SerialPort> m_comPort;
    std::unique_ptr<SerialLoopback> m_loopback;
    std::unique_ptr<PrinterTests> m_printers;
    std::unique_ptr<ScaleReading> m_scale;
    // Declared last so it is destroyed first, before the loop-back it refers to.
    std::unique_ptr<QObject> m_memoEvents;
};
