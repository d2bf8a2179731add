// The batch configuration window against a site of simulated terminals on
// port 23 of loopback addresses: ticks, password and Iniciar, the results
// table, Cancelar, a window closed mid-run, and input that starts nothing.

#include "harness/fake_prompts.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"
#include "platform/cp1252.h"
#include "platform/platform.h"
#include "scripted_terminal.h"
#include "sim_options.h"
#include "sim_terminal.h"
#include "sim_unit.h"
#include "tcpconfig/batch_results_model.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_log_profile.h"
#include "tcpconfig/default_config.h"
#include "tcpconfig/tfm_config_lote.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// A configuration log with an older entry and, last, one whose COM 1 runs at
// 19200; lines as the configuration window writes them.
QByteArray logWithBaud1(const QString &baud1)
{
    const auto entry = [](const QString &baud) {
        return QStringList{
            "==========13/12/26 - 10:15==========",
            "Configuracao MAC: 025000000001",
            "IP Local:192.168.000.100 Porta Local:01001 IP Remoto:192.168.000.001 Porta "
            "Remota:01001",
            "Conexao TCP: Cliente Gateway:192.168.000.254 Mascara de Rede:255.255.255.000",
            "Login:user Password:pass CNPJ:",
            "Velocidade: Automático Half/Full Duplex:Half Duplex",
            "Timeout:30 Retries:5",
            "Protocolo: VT-100 Conexao Telnet:",
            "DEL:Chr(27) BackSpace:Chr(08) Imp Default:Paralela",
            "Acionamento:Nenhuma Teclado:44 Numérico LCM:Não Polaridade AT:Subida",
            "Interf. 2.4GHz:NAO  Boot Delay: 0",
            "Com0: OFF Timeout: 10",
            "Baud:9600 Paridade:Sem Bits:8 Stop:1 HandShake:Nenhum Flag:Não",
            "Com1: ON Timeout: 10",
            "Baud:" + baud + " Paridade:Sem Bits:8 Stop:1 HandShake:Nenhum Flag:Não",
            QString(77, QLatin1Char('='))}
            .join(QStringLiteral("\r\n"));
    };
    // The older entry runs COM 1 at 9600 and the last entry at the given speed. CP-1252 holds
    // accented words such as Automático as single bytes.
    return Cp1252::fromUnicode(entry(QStringLiteral("9600")) + "\r\n" + entry(baud1) + "\r\n");
}

} // namespace

// Each expectation ties a logged value to its stored form: 19200 and 9600 map to list indices 4
// and 3, Com1 ON and Com0 OFF to 1 and 0, Cliente to ModeClient, and VT-100 to ProtocolVt100. Text
// is zero-filled to width, and numbers gain leading zeros, so Timeout 30 becomes "0030" and
// Retries 5 becomes "05".
TEST(ConfigLogProfile, LastEntryGivesTheModelAndWhatItHolds)
{
    const ConfigLog::Profile profile = ConfigLog::readProfile(logWithBaud1("19200"));
    ASSERT_TRUE(profile.error.isEmpty()) << profile.error.toStdString();
    const ConfigRecord &r = profile.record;
    EXPECT_EQ(r.at(RecordLayout::list("cbBaud1")->offset), 4) << "the last entry's 19200";
    EXPECT_EQ(r.at(RecordLayout::list("cbBaud0")->offset), 3);
    EXPECT_EQ(r.at(RecordLayout::list("cbHand1")->offset), 2);
    EXPECT_EQ(r.at(RecordLayout::list("cbTeclado")->offset), 0);
    EXPECT_EQ(r.at(RecordLayout::kConnectionMode), RecordLayout::ModeClient);
    EXPECT_EQ(r.at(RecordLayout::kProtocol), RecordLayout::ProtocolVt100);
    EXPECT_EQ(r.at(RecordLayout::kCom0), 0);
    EXPECT_EQ(r.at(RecordLayout::kCom1), 1);
    const TextField *login = RecordLayout::text("VLogin");
    EXPECT_EQ(r.slice(login->offset, login->width), QByteArray("user").leftJustified(login->width, '\0'));
    const TextField *timeOut = RecordLayout::text("edTimeOutR");
    EXPECT_EQ(r.slice(timeOut->offset, timeOut->width), "0030") << "completed as a write does";
    const TextField *retries = RecordLayout::text("edRetries");
    EXPECT_EQ(r.slice(retries->offset, retries->width), "05");

    // The terminal's identity and the password are not in a log entry.
    for (const char *own : {"VIpLocal", "edMac"}) {
        // profile.offsets lists the bytes the log filled in. Identity and password bytes must be
        // absent, while every Serial offset must be present so that a log can always drive the
        // Serial group.
        const TextField *field = RecordLayout::text(own);
        for (int i = 0; i < field->width; ++i)
            EXPECT_FALSE(profile.offsets.contains(field->offset + i)) << own;
    }
    for (int offset : BatchProfile::offsets(BatchProfile::Group::Password))
        EXPECT_FALSE(profile.offsets.contains(offset)) << offset;
    for (int offset : BatchProfile::offsets(BatchProfile::Group::Serial))
        EXPECT_TRUE(profile.offsets.contains(offset)) << "every serial field is logged: " << offset;
}

TEST(ConfigLogProfile, FilesThatHoldNoEntrySaySo)
{
    EXPECT_EQ(ConfigLog::readProfile("").error, "Nenhum registro de configuração no arquivo!");
    EXPECT_EQ(ConfigLog::readProfile("10.0.0.1;Caixa\r\n").error,
              "Nenhum registro de configuração no arquivo!");
    EXPECT_EQ(ConfigLog::readProfile(logWithBaud1("19201")).error,
              "Valor \"19201\" de cbBaud1 não reconhecido!");
    QByteArray cut = logWithBaud1("19200");
    cut.replace("Mascara de Rede:", "Mascara:");
    EXPECT_EQ(ConfigLog::readProfile(cut).error, "Linha 4 do registro não reconhecida!");
}

// Holds the window in a QPointer, which clears itself when the window deletes itself on close, so
// the destructor's delete does no harm either way. Prompts go to FakePrompts, whose shown list the
// tests read and whose fileAnswers queue answers file dialogs.
class BatchWindowTest : public ::testing::Test
{
protected:
    struct Terminal
    {
        QByteArray password = "123456";
    };

    BatchWindowTest()
    {
        platform.prompts = &prompts;
        platform.folders.program = programDir.path() + QLatin1Char('/');
    }
    ~BatchWindowTest() override { delete window.data(); }

    void SetUp() override
    {
        ASSERT_TRUE(records.isValid());
        // The test's own loopback network: 127.a.b.1, 127.a.b.2, ...
        const QString own = testLoopbackAddress();
        // Keeps everything through the last dot, so addressOf(n) yields 127.a.b.n.
        base = own.left(own.lastIndexOf(QLatin1Char('.')) + 1);
    }

    // Deletes any earlier window first so that named() only ever searches the current one.
    // selected is the grid selection, offered through rbSelecionados.
    void open(const QStringList &selected = {})
    {
        delete window.data();
        window = new TfmConfigLote(platform, selected);
        window->show();
    }

    [[nodiscard]] QString addressOf(int number) const { return base + QString::number(number); }

    // Checked per test rather than in SetUp, because the input and grid tests start no terminal
    // and so can run without root.
    bool needsPort23()
    {
        return canListenOnPort23();
    }

    void addSite(const QList<Terminal> &terminals)
    {
        for (const Terminal &t : terminals) {
            SimTerminalSettings settings;
            settings.source = QHostAddress(addressOf(int(sims.size()) + 1));
            settings.recordDir = records.path();
            settings.configPassword = t.password;
            auto sim = std::make_unique<SimTerminal>(settings);
            QString error;
            ASSERT_TRUE(sim->enableConfigPort(23, &error)) << error.toStdString();
            sims.push_back(std::move(sim));
        }
    }

    template <typename T> T *named(const char *name) { return findNamed<T>(window.data(), name); }
    void type(const char *box, const QString &text) { named<QLineEdit>(box)->setText(text); }
    void tick(const char *box) { named<QCheckBox>(box)->setChecked(true); }
    void choose(const char *radio) { named<QRadioButton>(radio)->setChecked(true); }
    QString status() { return named<QLabel>("lbStatus")->text(); }
    QString cell(int row, BatchResultsModel::Column column)
    {
        return window->results().cell(row, column);
    }

    // Iniciar, then waits for the batch to end.
    bool startAndWait()
    {
        // Connects before the click so that a batch ending during the click is still seen; returns
        // false after 30 seconds without an end.
        bool done = false;
        QObject::connect(window.data(), &TfmConfigLote::batchFinished, [&done] { done = true; });
        named<QPushButton>("BtIniciar")->click();
        return waitUntil([&done] { return done; }, 30000);
    }

    // Reads the model terminal through the window.
    bool readModel(const QString &address, const QString &password)
    {
        type("edIpModelo", address);
        type("edSenhaModelo", password);
        // Only a successful modelRead sets read, so after a refused read the wait runs out after
        // 10 seconds and returns false.
        bool read = false;
        QObject::connect(window.data(), &TfmConfigLote::modelRead, [&read](bool ok) { read = ok; });
        named<QPushButton>("btLerModelo")->click();
        return waitUntil([&read] { return read; }, 10000);
    }

    QTemporaryDir programDir;
    QTemporaryDir records;
    FakePrompts prompts;
    Platform platform;
    QString base;
    std::vector<std::unique_ptr<SimTerminal>> sims;
    QPointer<TfmConfigLote> window;
};

TEST_F(BatchWindowTest, SerialSpeedOfFiveTerminalsAndEveryOtherByteKept)
{
    if (!needsPort23())
        GTEST_SKIP() << "serving port 23 on a loopback address needs root";
    // Five terminals, then the model whose COM 1 runs at 19200.
    ASSERT_NO_FATAL_FAILURE(addSite(QList<Terminal>(6)));
    const int baud1 = RecordLayout::list("cbBaud1")->offset;
    // The sixth terminal is the model: its stored record gets baud1 = 4 before the window reads
    // it.
    QByteArray modelBytes = sims.at(5)->recordStore()->record().toBytes();
    modelBytes[baud1] = 4;
    ASSERT_TRUE(sims.at(5)->recordStore()->storeWritten(modelBytes));
    QList<QByteArray> before;
    for (int k = 0; k < 5; ++k)
        before << sims.at(k)->recordStore()->record().toBytes();

    open();
    ASSERT_TRUE(readModel(addressOf(6), "123456")) << status().toStdString();
    EXPECT_TRUE(named<QLabel>("lbPerfil")->text().startsWith("Perfil: terminal " + addressOf(6)));
    choose("rbLista");
    // The short end gives hosts 1 to 5, so the model at 6 is never written.
    type("edLista", addressOf(1) + "-5");
    tick("cbSeriais");
    type("VSenhaAtual", "123456");
    ASSERT_TRUE(startAndWait());

    ASSERT_EQ(window->results().rowCount(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cell(k, BatchResultsModel::Address), addressOf(k + 1));
        // The MAC column is the twelve bytes from offset 114 of each terminal's old record.
        EXPECT_EQ(cell(k, BatchResultsModel::Mac), QString::fromLatin1(before.at(k).mid(114, 12)));
        EXPECT_EQ(cell(k, BatchResultsModel::Outcome), "OK");
        EXPECT_TRUE(cell(k, BatchResultsModel::Time).endsWith(" s"));
        QByteArray expected = before.at(k);
        expected[baud1] = 4;
        EXPECT_EQ(sims.at(k)->recordStore()->record().toBytes(), expected)
            << "terminal " << k + 1 << ": only the speed changes";
    }
    EXPECT_EQ(status(), "Concluído: 5 de 5 terminais configurados.");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// The profile from a configuration log; a terminal with another password, one
// made by termsim's --alter-write and an address where nothing answers each
// show their own outcome.
TEST_F(BatchWindowTest, EachTerminalShowsItsOutcome)
{
    if (!needsPort23())
        GTEST_SKIP() << "serving port 23 on a loopback address needs root";
    ASSERT_NO_FATAL_FAILURE(addSite({Terminal{}, Terminal{"654321"}}));
    const int baud1 = RecordLayout::list("cbBaud1")->offset;
    // The third terminal is a SimUnit built from termsim's command line. It listens on
    // addressOf(3) with --alter-write at baud1, so its stored record fails verification at the
    // very byte the batch writes. Nothing is added for addressOf(4).
    const SimOptions options = SimOptions::parse(
        {"varnelo-termsim", "--server", "127.0.0.1:1", "--source", addressOf(3), "--config-port",
         "--record-dir", records.path(), "--alter-write", QString::number(baud1)});
    ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
    SimUnit faulty(options.commandLineUnits().front());
    QString error;
    ASSERT_TRUE(faulty.open(&error)) << error.toStdString();
    const QByteArray otherBefore = sims.at(1)->recordStore()->record().toBytes();

    QFile log(programDir.filePath("logcfg.txt"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(logWithBaud1("19200"));
    log.close();
    open();
    // Queued before the click so that the fake file dialog returns the log's path.
    prompts.fileAnswers.enqueue(log.fileName());
    named<QPushButton>("btAbrirPerfil")->click();
    ASSERT_TRUE(window->hasProfile()) << (prompts.shown.isEmpty() ? "" : prompts.shown.last().text.toStdString());
    EXPECT_FALSE(named<QCheckBox>("cbSenha")->isEnabled()) << "a log holds no password";
    // No radio is chosen here: with no grid selection the window starts on rbLista, as the grid
    // test checks.
    type("edLista", QStringList{addressOf(1), addressOf(2), addressOf(3), addressOf(4)}.join(", "));
    tick("cbSeriais");
    type("VSenhaAtual", "123456");
    ASSERT_TRUE(startAndWait());

    EXPECT_EQ(cell(0, BatchResultsModel::Outcome), "OK");
    EXPECT_EQ(sims.at(0)->recordStore()->record().at(baud1), 4);
    EXPECT_EQ(cell(1, BatchResultsModel::Outcome), "Senha incorreta");
    EXPECT_EQ(sims.at(1)->recordStore()->record().toBytes(), otherBefore);
    EXPECT_EQ(cell(2, BatchResultsModel::Outcome),
              QStringLiteral("Verificação falhou: bytes %1").arg(baud1));
    // The mismatching terminal's MAC is known because its record was read. The unreachable one
    // never gave a record, so its MAC is empty.
    EXPECT_FALSE(cell(2, BatchResultsModel::Mac).isEmpty());
    EXPECT_EQ(cell(3, BatchResultsModel::Outcome), "Terminal não localizado");
    EXPECT_TRUE(cell(3, BatchResultsModel::Mac).isEmpty());
    EXPECT_EQ(status(), "Concluído: 1 de 4 terminais configurados.");
}

// Cancelar lets the four terminals in progress end and starts no other.
TEST_F(BatchWindowTest, CancelStopsAfterTheTerminalsInProgress)
{
    if (!needsPort23())
        GTEST_SKIP() << "serving port 23 on a loopback address needs root";
    ASSERT_NO_FATAL_FAILURE(addSite(QList<Terminal>(6)));
    QList<QByteArray> before;
    for (const auto &sim : sims)
        before << sim->recordStore()->record().toBytes();
    // rbLista is chosen despite the selection, so the list decides. The model, terminal 1, is also
    // one of those written.
    open({addressOf(1)});
    ASSERT_TRUE(readModel(addressOf(1), "123456"));
    choose("rbLista");
    type("edLista", addressOf(1) + "-6");
    tick("cbSeriais");
    bool done = false;
    QObject::connect(window.data(), &TfmConfigLote::batchFinished, [&done] { done = true; });
    named<QPushButton>("BtIniciar")->click();
    EXPECT_TRUE(named<QPushButton>("BtCancelar")->isEnabled());
    EXPECT_FALSE(named<QPushButton>("BtIniciar")->isEnabled());
    // Cancelar is clicked right after Iniciar, before any terminal ends. Cancelar goes dark as
    // soon as it is used, and the rows beyond the four already started end Cancelado, their
    // records byte-for-byte as before.
    named<QPushButton>("BtCancelar")->click();
    EXPECT_FALSE(named<QPushButton>("BtCancelar")->isEnabled());
    ASSERT_TRUE(waitUntil([&done] { return done; }, 30000));

    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(cell(k, BatchResultsModel::Outcome), "OK") << k;
    for (int k = 4; k < 6; ++k) {
        EXPECT_EQ(cell(k, BatchResultsModel::Outcome), "Cancelado") << k;
        EXPECT_EQ(sims.at(k)->recordStore()->record().toBytes(), before.at(k)) << k;
    }
    EXPECT_EQ(status(), "Cancelado: 4 de 6 terminais configurados.");
    EXPECT_TRUE(named<QPushButton>("BtIniciar")->isEnabled());
}

// Closing the window while a terminal is in progress ends its connection and
// leaves nothing behind to call back.
TEST_F(BatchWindowTest, ClosingMidRunEndsTheConnections)
{
    if (!needsPort23())
        GTEST_SKIP() << "serving port 23 on a loopback address needs root";
    ASSERT_NO_FATAL_FAILURE(addSite({Terminal{}}));
    ScriptedTerminal silent(addressOf(2));
    ASSERT_TRUE(silent.listening());
    open();
    ASSERT_TRUE(readModel(addressOf(1), "123456"));
    // A 60 s step time-out keeps the silent terminal's job open far longer than the test runs, so
    // only the close can end the connection.
    window->setStepTimeoutMs(60000);
    type("edLista", addressOf(2));
    tick("cbSeriais");
    named<QPushButton>("BtIniciar")->click();
    ASSERT_TRUE(silent.waitForConnection());
    ASSERT_TRUE(window->running());
    window->close();
    // The QPointer turning null shows that the window deleted itself after close. The silent
    // terminal's disconnect then shows that its socket was closed.
    EXPECT_TRUE(waitUntil([this] { return window.isNull(); })) << "deleted once closed";
    EXPECT_TRUE(silent.waitForDisconnect());
}

// An empty csvText means no CSV path is typed, while "-" types the path but writes no file.
// message is checked as a prefix, since texts such as the unreadable-file one continue past it.
struct BadInput
{
    const char *name;
    const char *radio;
    QString list;
    QString csvText; // written to a file for the CSV choice; "-" for no file at all
    const char *message;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const BadInput &c, std::ostream *os)
{
    *os << c.name;
}

// Reuses the window fixture but starts no terminal, so it runs without port 23.
class BatchWindowInputTest : public BatchWindowTest, public ::testing::WithParamInterface<BadInput>
{
};

// Every case ticks Serial and types a password but reads no profile. The noProfile message
// therefore shows only when the terminals themselves are valid, because the list is checked before
// the profile. Exactly one "Aviso" appears, nothing runs, no row is added and Iniciar stays
// usable.
TEST_P(BatchWindowInputTest, ClearMessageAndNothingStarts)
{
    const BadInput &c = GetParam();
    open();
    choose(c.radio);
    type("edLista", c.list);
    if (!c.csvText.isEmpty()) {
        const QString path = programDir.filePath("terminais.csv");
        if (c.csvText != "-") {
            QFile csv(path);
            ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
            csv.write(c.csvText.toUtf8());
        }
        type("edArquivoCsv", path);
    }
    tick("cbSeriais");
    type("VSenhaAtual", "123456");
    named<QPushButton>("BtIniciar")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().caption, "Aviso");
    EXPECT_TRUE(prompts.shown.first().text.startsWith(QString::fromUtf8(c.message)))
        << prompts.shown.first().text.toStdString();
    EXPECT_FALSE(window->running());
    EXPECT_EQ(window->results().rowCount(), 0);
    EXPECT_TRUE(named<QPushButton>("BtIniciar")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BatchWindowInputTest,
    ::testing::Values(
        BadInput{"emptyList", "rbLista", " ", {}, "Nenhum terminal informado!"},
        BadInput{"backwardsRange", "rbLista", "127.0.0.9-3", {},
                 "Endereço ou faixa inválida: \"127.0.0.9-3\"!"},
        BadInput{"notAnAddress", "rbLista", "127.0.0.1, caixa", {},
                 "Endereço ou faixa inválida: \"caixa\"!"},
        BadInput{"csvMissing", "rbArquivoCsv", {}, "-", "Não foi possível ler o arquivo:"},
        BadInput{"csvBadEntry", "rbArquivoCsv", {}, "IP\n127.0.0.1\n127.0.0.300\n",
                 "Endereço ou faixa inválida: \"127.0.0.300\"!"},
        BadInput{"csvEmpty", "rbArquivoCsv", {}, "IP;Local\n", "Nenhum terminal informado!"},
        BadInput{"noProfile", "rbLista", "127.0.0.1", {},
                 "Leia o perfil de um terminal modelo ou abra um log de configuração!"}),
    [](const auto &info) { return std::string(info.param.name); });

// With one selected address the window opens on rbSelecionados, its label ending with the count
// and the address. Reopened with none, that option is disabled and rbLista is chosen.
TEST_F(BatchWindowTest, GridSelectionIsOfferedWhenThereIsOne)
{
    open({"127.0.0.7"});
    EXPECT_EQ(window->objectName(), "ConfigLote1");
    EXPECT_EQ(window->windowTitle(), "Configuração em Lote");
    EXPECT_TRUE(named<QRadioButton>("rbSelecionados")->isChecked());
    EXPECT_TRUE(named<QRadioButton>("rbSelecionados")->text().endsWith("(1): 127.0.0.7"));
    open();
    EXPECT_FALSE(named<QRadioButton>("rbSelecionados")->isEnabled());
    EXPECT_TRUE(named<QRadioButton>("rbLista")->isChecked());
}

// A model terminal that refuses the password, and a file that is no
// configuration log, leave the window without a profile and say why.
TEST_F(BatchWindowTest, ProfileThatCannotBeHadSaysWhy)
{
    if (!needsPort23())
        GTEST_SKIP() << "serving port 23 on a loopback address needs root";
    ASSERT_NO_FATAL_FAILURE(addSite({Terminal{}}));
    open();
    // The model terminal accepts 123456, so it refuses 000000. Iniciar is disabled while the read
    // is under way and enabled again after the failure.
    type("edIpModelo", addressOf(1));
    type("edSenhaModelo", "000000");
    bool ended = false;
    bool ok = true;
    QObject::connect(window.data(), &TfmConfigLote::modelRead, [&](bool read) {
        ended = true;
        ok = read;
    });
    named<QPushButton>("btLerModelo")->click();
    EXPECT_FALSE(named<QPushButton>("BtIniciar")->isEnabled()) << "not while the model is read";
    ASSERT_TRUE(waitUntil([&ended] { return ended; }, 10000));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(window->hasProfile());
    EXPECT_EQ(status(), "Terminal modelo " + addressOf(1) + ": Senha incorreta");
    EXPECT_TRUE(named<QPushButton>("BtIniciar")->isEnabled());

    // A CSV-like file opened as a log: readProfile finds no entry, the window keeps no profile,
    // and the message comes after the file dialog in the prompts.
    QFile notALog(programDir.filePath("terminais.txt"));
    ASSERT_TRUE(notALog.open(QIODevice::WriteOnly));
    notALog.write("10.0.0.1;Caixa 1\r\n");
    notALog.close();
    prompts.fileAnswers.enqueue(notALog.fileName());
    named<QPushButton>("btAbrirPerfil")->click();
    EXPECT_FALSE(window->hasProfile());
    ASSERT_EQ(prompts.shown.size(), 2) << "the file dialog, then the message";
    EXPECT_TRUE(prompts.shown.last().text.startsWith("Nenhum registro de configuração no arquivo!"));
}
