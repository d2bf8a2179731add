/*
 * Checks LogLines, which lays out each Log.txt event as fixed-width text, and LogFile, which
 * appends those lines to Log.txt in a given folder as CP1252 with CRLF. A header is written only
 * when the file is created, and an existing file keeps its content. A write that fails returns
 * false and leaves a reason in error().
 */
#include "server/log_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5, 6));

TEST(LogLines, EachEventHasItsLayout)
{
    // Columns are separated by fixed runs of spaces: 12 after the time and 22 after the address.
    // An accepted line puts two spaces between date and time, while the other events use a spaced
    // dash.
    const QString gap(12, ' ');
    const QString indexGap(22, ' ');
    EXPECT_EQ(LogLines::header(), QStringLiteral("Data/Hora") + QString(19, ' ') +
                                      QStringLiteral("Endereço IP") + QString(24, ' ') +
                                      QStringLiteral("Indice"));
    EXPECT_EQ(LogLines::accepted(kNow, QStringLiteral("127.0.0.5"), 0),
              QStringLiteral("09/03  14:05:06") + gap + "127.0.0.5" + indexGap + "0");
    EXPECT_EQ(LogLines::accepted(kNow, QStringLiteral("10.0.0.15"), 11),
              QStringLiteral("09/03  14:05:06") + gap + "10.0.0.15" + indexGap + "11");
    EXPECT_EQ(LogLines::disconnected(kNow, QStringLiteral("127.0.0.5")),
              QStringLiteral("09/03 - 14:05:06") + gap + "127.0.0.5" + indexGap + "Desconectado");
    EXPECT_EQ(LogLines::serverStopped(kNow),
              QStringLiteral("Conexão desativado: 09/03 - 14:05:06") + gap);
    EXPECT_EQ(LogLines::windowClosed(kNow),
              QStringLiteral("Sistema Desativado: 09/03 - 14:05:06") + gap);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(LogFile, CreatesWithTheHeaderThenAppendsCp1252LinesWithCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is given with its trailing slash; path() then names the file to read back.
    LogFile log(dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(log.append(LogLines::accepted(kNow, QStringLiteral("127.0.0.5"), 0)));
    // The header is written once, on creation, before the first appended line.
    ASSERT_TRUE(log.append(LogLines::serverStopped(kNow)));

    const QByteArray expected =
        QByteArray("Data/Hora") + QByteArray(19, ' ') + "Endere\xe7o IP" + QByteArray(24, ' ') +
        "Indice\r\n" + "09/03  14:05:06" + QByteArray(12, ' ') + "127.0.0.5" + QByteArray(22, ' ') +
        "0\r\n" + "Conex\xe3o desativado: 09/03 - 14:05:06" + QByteArray(12, ' ') + "\r\n";
    EXPECT_EQ(readAll(log.path()), expected);
}

TEST(LogFile, KeepsWhatAnEarlierRunWrote)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Log.txt"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run\r\n");
    }
    // An existing Log.txt gets no header, only the new line after what was already there.
    LogFile log(dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(log.append(LogLines::windowClosed(kNow)));
    EXPECT_EQ(readAll(path), QByteArray("earlier run\r\nSistema Desativado: 09/03 - 14:05:06") +
                                 QByteArray(12, ' ') + "\r\n");
}

TEST(LogFile, ReportsAFileThatCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that is really a file cannot hold Log.txt, even for root.
    const QString notAFolder = dir.filePath(QStringLiteral("plain-file"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    LogFile log(notAFolder + QLatin1Char('/'));
    // Creating the file inside a plain file fails, so append returns false and error() holds a
    // reason.
    EXPECT_FALSE(log.append(LogLines::serverStopped(kNow)));
    EXPECT_FALSE(log.error().isEmpty());
}

} // namespace
