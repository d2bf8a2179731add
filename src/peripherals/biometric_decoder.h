#pragma once
// Reads the messages a biometric terminal sends in one received chunk (keys,
// reader state, templates, card readers, digital inputs) into what the
// monitoring grid shows and the text the read handler goes on with.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace BiometricDecoder {

// Cell texts of the grid; the window draws them as the legend's icons.
inline const QString kReleased = QStringLiteral(" .");  // "Leitor Liberado [SD]"
inline const QString kFailure = QStringLiteral(" . ");  // "Leitor com falha [NA]"
inline const QString kTemplate = QStringLiteral(" : "); // "Template Recebido [TP]"
inline const QString kOffline = QStringLiteral("  !");  // "Terminal Off-Line"
inline const QString kLevel0 = QStringLiteral(" ,");    // "Nível Lógico 0"
inline const QString kLevel1 = QStringLiteral(" .");    // "Nível Lógico 1"

struct Cards
{
    QByteArray cp1; // column "CP-01"
    QByteArray cp2; // column "CP-02"
};

// What one chunk changes; an empty optional leaves the cell as it was.
struct Result
{
    // Keys and unrecognised text, or the last card text and what followed it.
    QByteArray returned;
    std::optional<QString> reader;                // column "BIO"
    std::optional<Cards> cards;                   // the last card message
    std::array<std::optional<QString>, 4> inputs; // "E1" to "E4"
    std::optional<QByteArray> lastText;           // column "Template": keys or text
    // A fingerprint template: everything after "BIO:TP" to the end of the chunk.
    std::optional<QByteArray> fingerprintTemplate;
};

[[nodiscard]] Result decode(const QByteArray &chunk);

// What column "Template" shows for collected key text: "Del", "Cr", "Bs" or the text.
[[nodiscard]] QByteArray keyCellText(const QByteArray &collected);

} // namespace BiometricDecoder
