#pragma once
// The devices behind a simulated terminal's biometric and graphic ports: a
// fingerprint module that answers the host's reader commands over the
// terminal's connection, and a graphic display whose pictures can be written
// to a folder as PBM and PNG files.

#include "biometric_module.h"
#include "display_model.h"
#include "graphic_screen.h"

#include <QObject>

class SimTerminal;

class PeripheralPorts : public QObject
{
    Q_OBJECT

public:
    // pictureDir: where each new picture is written as terminal-N-graphic.pbm
    // and .png; empty keeps pictures in memory only.
    PeripheralPorts(SimTerminal &terminal, QString pictureDir, QObject *parent = nullptr);

    // A port whose device is not fitted keeps what the host writes to it in
    // the terminal's port log and answers nothing.
    void setFitted(bool biometric, bool graphic)
    {
        m_biometricFitted = biometric;
        m_graphicFitted = graphic;
    }

    [[nodiscard]] const BiometricModule &biometric() const { return m_biometric; }
    [[nodiscard]] const GraphicScreen &graphic() const { return m_graphic; }
    [[nodiscard]] QString picturePath(const QString &suffix) const;

signals:
    void pictureReceived();
    void problem(const QString &message);

private:
    void onData(const QByteArray &bytes);

    SimTerminal &m_terminal;
    QString m_pictureDir;
    // The ports are read from a display model of their own, so the terminal's
    // own logs stay as they are for dumps and tests.
    DisplayModel m_ports;
    BiometricModule m_biometric;
    GraphicScreen m_graphic;
    bool m_biometricFitted = true;
    bool m_graphicFitted = true;
};
