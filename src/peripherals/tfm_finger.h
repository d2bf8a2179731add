#pragma once
// The small window that shows a fingerprint image read from a terminal's
// reader; made at start and kept hidden until a reader test shows it.

#include <QDialog>

class TfmFinger : public QDialog
{
    Q_OBJECT
public:
    explicit TfmFinger(QWidget *parent = nullptr);
};
