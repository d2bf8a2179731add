#pragma once
// The biometric monitoring window: lists the terminals that talk to the server
// and what their readers, keypads and inputs report; made at start, hidden.

#include <QWidget>

class TfmBiometrico : public QWidget
{
    Q_OBJECT
public:
    explicit TfmBiometrico(QWidget *parent = nullptr);
};
