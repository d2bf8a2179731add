#pragma once
// The icons the biometric window draws for the state cells of its grid and
// shows beside the same entries of its legend.

#include <QPixmap>
#include <QString>

namespace BiometricIcons {

// The icon for a cell text of the reader column (isInputOrOutput false) or of
// an input/output column; a null pixmap for any other text.
[[nodiscard]] QPixmap forCell(const QString &text, bool isInputOrOutput);

} // namespace BiometricIcons
