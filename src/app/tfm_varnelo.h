#pragma once
// The main window: a composition root that builds the controls and hands them
// to the components of the terminal server and the test console.

#include "platform/platform.h"

#include <QMainWindow>

class TfmVarnelo : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmVarnelo(const Platform &platform, QWidget *parent = nullptr);
    ~TfmVarnelo() override;

private:
    Platform m_platform;
};
