#include "peripherals/tfm_finger.h"

namespace {
// Room for the 154 x 202 image.
constexpr int kWidth = 154;
constexpr int kHeight = 202;
} // namespace

TfmFinger::TfmFinger(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmFinger"));
    setWindowTitle(QStringLiteral("Finger"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
}
