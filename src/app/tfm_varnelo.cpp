#include "app/tfm_varnelo.h"

TfmVarnelo::TfmVarnelo(const Platform &platform, QWidget *parent)
    : QMainWindow(parent), m_platform(platform)
{
    setObjectName(QStringLiteral("fmVarnelo"));
    setWindowTitle(QStringLiteral("Varnelo"));
    resize(540, 420);
}

TfmVarnelo::~TfmVarnelo() = default;
