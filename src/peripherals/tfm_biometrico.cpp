#include "peripherals/tfm_biometrico.h"

TfmBiometrico::TfmBiometrico(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmBiometrico"));
    setWindowTitle(QStringLiteral("Quorvel Tecnologia - RX-LUM"));
}
