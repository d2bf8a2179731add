/*
 * Runs the batch configuration window: it builds its controls, takes the terminals from one of
 * three sources, takes a profile, and hands both to a BatchRunner that works on kParallel
 * terminals at once. A profile comes either from a read-only BatchJob against a model terminal or
 * from the last record of a configuration log; only a log supplies m_modelOffsets, which limits
 * the groups that can be ticked. The state shared between handlers is m_started, m_model,
 * m_modelOffsets and m_modelJob. After each change, updateWidgets recomputes what is enabled from
 * that state. The runner's signals fill the results model row by row, and onBatchFinished closes
 * the run and emits batchFinished.
 */
#include "tcpconfig/tfm_config_lote.h"

#include "platform/cp1252.h"
#include "platform/prompts.h"
#include "tcpconfig/batch_addresses.h"
#include "tcpconfig/batch_results_model.h"
#include "tcpconfig/config_log_profile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Aviso");
// Given to Prompts::openFile as its filter argument; the CSV chooser also accepts text files.
const QString kCsvFilter = QStringLiteral("Arquivo CSV (*.csv)|*.csv|Arquivo Texto (*.txt)|*.txt");
const QString kLogFilter = QStringLiteral("Arquivo Texto (*.txt)|*.txt");

// Returns the same pointer it receives, so a widget can be created and named in one expression and
// found later by object name.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A file's bytes, or the reason it cannot be read.
std::optional<QByteArray> readSmallFile(const QString &path, qint64 limit, QString *why)
{
    QFile file(path);
    // A directory is refused before any open attempt and gets the same message as a file that
    // cannot be opened.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("Não foi possível ler o arquivo:\r%1").arg(path);
        return std::nullopt;
    }
    // The size is checked before reading so that an oversized file is never loaded into memory.
    if (file.size() > limit) {
        *why = QStringLiteral("O arquivo é grande demais:\r%1").arg(path);
        return std::nullopt;
    }
    // Reading up to limit + 1 bytes still catches a file that grew after the size check. With a 4
    // MiB limit, a file that reaches 4 MiB + 1 byte comes back with more than limit bytes and is
    // refused.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit || file.error() != QFileDevice::NoError) {
        *why = QStringLiteral("Não foi possível ler o arquivo:\r%1").arg(path);
        return std::nullopt;
    }
    return bytes;
}

// Each group check box gets one of these object names. An enum value not listed here gives an
// empty name.
QString groupBoxName(BatchProfile::Group group)
{
    switch (group) {
    case BatchProfile::Group::Network:
        return QStringLiteral("cbRede");
    case BatchProfile::Group::Serial:
        return QStringLiteral("cbSeriais");
    case BatchProfile::Group::Protocol:
        return QStringLiteral("cbProtocolo");
    case BatchProfile::Group::Keyboard:
        return QStringLiteral("cbTeclado");
    case BatchProfile::Group::Password:
        return QStringLiteral("cbSenha");
    }
    return {};
}

} // namespace

// m_results and m_runner are children of this window and are destroyed with it. buildUi needs
// m_results already built, because the table view takes it as its model.
TfmConfigLote::TfmConfigLote(const Platform &platform, QStringList selectedTerminals,
                             QWidget *parent)
    : QWidget(parent, Qt::Window), m_platform(platform), m_selected(std::move(selectedTerminals)),
      m_results(new BatchResultsModel(this)), m_runner(new BatchRunner(this))
{
    setObjectName(QStringLiteral("ConfigLote1"));
    setWindowTitle(QStringLiteral("Configuração em Lote"));
    // Made anew at each opening, with the grid's selection of that moment.
    setAttribute(Qt::WA_DeleteOnClose);
    buildUi();
    // Start notifications go straight to the model; finish notifications pass through this window
    // so the table can scroll to the row.
    connect(m_runner, &BatchRunner::terminalStarted, m_results, &BatchResultsModel::setStarted);
    connect(m_runner, &BatchRunner::terminalFinished, this, &TfmConfigLote::onTerminalFinished);
    connect(m_runner, &BatchRunner::finished, this, &TfmConfigLote::onBatchFinished);
    // Runs last because it reads the widgets buildUi created.
    updateWidgets();
}

TfmConfigLote::~TfmConfigLote()
{
    // The jobs under way go with the runner, closing their connections; none
    // of their notifications reaches this half-destroyed window.
    m_runner->disconnect(this);
    // m_modelJob is a QPointer, so it is null once the job has been deleted; only a job that is
    // still alive is disconnected.
    if (m_modelJob)
        m_modelJob->disconnect(this);
}

void TfmConfigLote::buildUi()
{
    auto *terminals = named(new QGroupBox(QStringLiteral("Terminais"), this), "gbTerminais");
    auto *tgrid = new QGridLayout(terminals);
    QString selectedCaption = QStringLiteral("Selecionados no grid (%1)").arg(m_selected.size());
    if (!m_selected.isEmpty())
        selectedCaption += QStringLiteral(": ") + m_selected.join(QStringLiteral(", "));
    m_rbSelecionados = named(new QRadioButton(selectedCaption), "rbSelecionados");
    m_rbLista = named(new QRadioButton(QStringLiteral("Lista ou faixa:")), "rbLista");
    m_edLista = named(new QLineEdit, "edLista");
    m_edLista->setPlaceholderText(QStringLiteral("10.0.0.20-60, 10.0.0.75"));
    m_edLista->setMaxLength(4096);
    m_rbArquivoCsv = named(new QRadioButton(QStringLiteral("Arquivo CSV:")), "rbArquivoCsv");
    m_edArquivoCsv = named(new QLineEdit, "edArquivoCsv");
    m_btArquivoCsv = named(new QPushButton(QStringLiteral("...")), "btArquivoCsv");
    m_btArquivoCsv->setToolTip(QStringLiteral("Escolher o arquivo CSV"));
    m_btArquivoCsv->setMaximumWidth(32);
    tgrid->addWidget(m_rbSelecionados, 0, 0, 1, 3);
    tgrid->addWidget(m_rbLista, 1, 0);
    tgrid->addWidget(m_edLista, 1, 1, 1, 2);
    tgrid->addWidget(m_rbArquivoCsv, 2, 0);
    tgrid->addWidget(m_edArquivoCsv, 2, 1);
    tgrid->addWidget(m_btArquivoCsv, 2, 2);
    (m_selected.isEmpty() ? m_rbLista : m_rbSelecionados)->setChecked(true);
    m_rbSelecionados->setEnabled(!m_selected.isEmpty());
    // Typing in a box chooses it.
    connect(m_edLista, &QLineEdit::textEdited, m_rbLista, [this] { m_rbLista->setChecked(true); });
    connect(m_edArquivoCsv, &QLineEdit::textEdited, m_rbArquivoCsv,
            [this] { m_rbArquivoCsv->setChecked(true); });

    auto *profile = named(new QGroupBox(QStringLiteral("Perfil"), this), "gbPerfil");
    auto *pgrid = new QGridLayout(profile);
    m_edIpModelo = named(new QLineEdit, "edIpModelo");
    // Fifteen characters is the length of the longest dotted IPv4 address, as in 255.255.255.255.
    m_edIpModelo->setMaxLength(15);
    m_edSenhaModelo = named(new QLineEdit, "edSenhaModelo");
    m_edSenhaModelo->setEchoMode(QLineEdit::Password);
    m_edSenhaModelo->setMaxLength(6);
    m_btLerModelo = named(new QPushButton(QStringLiteral("Ler Modelo")), "btLerModelo");
    m_btAbrirPerfil = named(new QPushButton(QStringLiteral("Abrir Log Conf.")), "btAbrirPerfil");
    m_btAbrirPerfil->setToolTip(QStringLiteral("Tomar o perfil do último registro de um logcfg.txt"));
    m_lbPerfil = named(new QLabel(QStringLiteral("Nenhum perfil carregado")), "lbPerfil");
    pgrid->addWidget(new QLabel(QStringLiteral("Terminal modelo:")), 0, 0);
    pgrid->addWidget(m_edIpModelo, 0, 1);
    pgrid->addWidget(new QLabel(QStringLiteral("Senha:")), 0, 2);
    pgrid->addWidget(m_edSenhaModelo, 0, 3);
    pgrid->addWidget(m_btLerModelo, 0, 4);
    pgrid->addWidget(m_btAbrirPerfil, 0, 5);
    pgrid->addWidget(m_lbPerfil, 1, 0, 1, 6);
    auto *groups = new QHBoxLayout;
    groups->addWidget(new QLabel(QStringLiteral("Gravar:")));
    // One check box per group, created in kGroups order and paired with its group in m_groupBoxes.
    // updateWidgets and tickedGroups walk that list.
    for (BatchProfile::Group group : BatchProfile::kGroups) {
        auto *box = new QCheckBox(BatchProfile::caption(group));
        box->setObjectName(groupBoxName(group));
        m_groupBoxes.append({group, box});
        groups->addWidget(box);
    }
    groups->addStretch();
    pgrid->addLayout(groups, 2, 0, 1, 6);

    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Senha de configuração:")));
    m_edSenha = named(new QLineEdit, "VSenhaAtual");
    m_edSenha->setEchoMode(QLineEdit::Password);
    m_edSenha->setMaxLength(6);
    options->addWidget(m_edSenha);
    m_cbReboot = named(new QCheckBox(QStringLiteral("Reiniciar após gravar")), "cbReboot");
    options->addWidget(m_cbReboot);
    options->addStretch();
    // Shows the same count that BatchRunner::start receives as its parallelism.
    options->addWidget(named(new QLabel(QStringLiteral("Terminais simultâneos: %1").arg(kParallel)),
                             "lbSimultaneos"));

    m_sgResultados = named(new QTableView, "sgResultados");
    m_sgResultados->setModel(m_results);
    m_sgResultados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgResultados->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sgResultados->verticalHeader()->hide();
    m_sgResultados->horizontalHeader()->setStretchLastSection(false);
    // The outcome column takes the remaining width; the other columns get the fixed widths below.
    m_sgResultados->horizontalHeader()->setSectionResizeMode(BatchResultsModel::Outcome,
                                                             QHeaderView::Stretch);
    m_sgResultados->setColumnWidth(BatchResultsModel::Address, 110);
    m_sgResultados->setColumnWidth(BatchResultsModel::Mac, 110);
    m_sgResultados->setColumnWidth(BatchResultsModel::Time, 60);

    m_lbStatus = named(new QLabel, "lbStatus");
    m_lbStatus->setWordWrap(true);
    m_btIniciar = named(new QPushButton(QStringLiteral("Iniciar")), "BtIniciar");
    m_btCancelar = named(new QPushButton(QStringLiteral("Cancelar")), "BtCancelar");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lbStatus, 1);
    buttons->addWidget(m_btIniciar);
    buttons->addWidget(m_btCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(terminals);
    layout->addWidget(profile);
    layout->addLayout(options);
    layout->addWidget(m_sgResultados, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    connect(m_btIniciar, &QPushButton::clicked, this, &TfmConfigLote::BtIniciarClick);
    connect(m_btCancelar, &QPushButton::clicked, this, &TfmConfigLote::BtCancelarClick);
    connect(m_btLerModelo, &QPushButton::clicked, this, &TfmConfigLote::btLerModeloClick);
    connect(m_btAbrirPerfil, &QPushButton::clicked, this, &TfmConfigLote::btAbrirPerfilClick);
    connect(m_btArquivoCsv, &QPushButton::clicked, this, &TfmConfigLote::btArquivoCsvClick);
}

bool TfmConfigLote::running() const
{
    // A runner that has not been started from Iniciar, or whose batch onBatchFinished has already
    // closed, does not count as running.
    return m_started && m_runner->running();
}

void TfmConfigLote::updateWidgets()
{
    // The inputs are locked both during a batch and while the model terminal is being read.
    const bool busy = running() || readingModel();
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_edLista, m_edArquivoCsv, m_btArquivoCsv, m_rbLista, m_rbArquivoCsv, m_edIpModelo,
             m_edSenhaModelo, m_btLerModelo, m_btAbrirPerfil, m_edSenha, m_cbReboot})
        w->setEnabled(!busy);
    m_rbSelecionados->setEnabled(!busy && !m_selected.isEmpty());
    for (const auto &[group, box] : m_groupBoxes) {
        // A profile from a log has no bytes for some groups (the password).
        bool held = true;
        // Without offsets (a profile read from a terminal, or no profile yet) every group counts
        // as held. With offsets, a group is held if any one of its offsets is present.
        if (m_modelOffsets) {
            held = false;
            for (int offset : BatchProfile::offsets(group))
                held = held || m_modelOffsets->contains(offset);
        }
        if (!held)
            box->setChecked(false);
        box->setEnabled(!busy && held);
    }
    m_btIniciar->setEnabled(!busy);
    // Cancel stays usable only until the first cancel request of a running batch.
    m_btCancelar->setEnabled(running() && !m_runner->cancelled());
}

void TfmConfigLote::warn(const QString &text)
{
    m_platform.prompts->message(text, kCaption, Prompts::Icon::Warning);
}

std::optional<QList<QHostAddress>> TfmConfigLote::chosenTerminals()
{
    TerminalList list;
    if (m_rbSelecionados->isChecked()) {
        // The grid addresses go through the same parser as a typed list, joined with spaces.
        list = ParseTerminalList(m_selected.join(QLatin1Char(' ')));
    } else if (m_rbArquivoCsv->isChecked()) {
        const QString path = m_edArquivoCsv->text().trimmed();
        if (path.isEmpty()) {
            warn(QStringLiteral("Escolha o arquivo CSV com os endereços dos terminais!"));
            return std::nullopt;
        }
        QString why;
        const std::optional<QByteArray> csv = readSmallFile(path, kMaxFileBytes, &why);
        if (!csv) {
            warn(why);
            return std::nullopt;
        }
        list = ParseTerminalCsv(*csv);
    } else {
        list = ParseTerminalList(m_edLista->text());
    }
    // The parser's error names the offending entry, which the message quotes together with the
    // batch size limit.
    if (!list.error.isEmpty()) {
        warn(QStringLiteral("Endereço ou faixa inválida: \"%1\"!\rUse endereços como 10.0.0.20 ou "
                            "faixas como 10.0.0.20-60 (no máximo %2 terminais).")
                 .arg(list.error)
                 .arg(kMaxBatchTerminals));
        return std::nullopt;
    }
    // Input that parses cleanly but yields no address is refused here.
    if (list.addresses.isEmpty()) {
        warn(QStringLiteral("Nenhum terminal informado!"));
        return std::nullopt;
    }
    return list.addresses;
}

QList<BatchProfile::Group> TfmConfigLote::tickedGroups() const
{
    QList<BatchProfile::Group> groups;
    for (const auto &[group, box] : m_groupBoxes) {
        // Only boxes that are checked and enabled count, which leaves out groups that are
        // unchecked or not held by the profile.
        if (box->isChecked() && box->isEnabled())
            groups << group;
    }
    return groups;
}

void TfmConfigLote::BtIniciarClick()
{
    // The checks below run in this order, and the first one that fails warns and stops: terminals,
    // then profile, then groups, then password.
    if (running() || readingModel())
        return;
    const std::optional<QList<QHostAddress>> terminals = chosenTerminals();
    if (!terminals)
        return;
    if (!m_model) {
        warn(QStringLiteral("Leia o perfil de um terminal modelo ou abra um log de configuração!"));
        return;
    }
    const QList<BatchProfile::Group> groups = tickedGroups();
    if (groups.isEmpty()) {
        warn(QStringLiteral("Marque ao menos um grupo de campos a gravar!"));
        return;
    }
    if (m_edSenha->text().isEmpty()) {
        warn(QStringLiteral("Informe a senha de configuração dos terminais!"));
        m_edSenha->setFocus();
        return;
    }
    BatchSettings settings;
    settings.model = *m_model;
    // A log profile's offsets travel with the record; nullopt means the whole record.
    settings.modelOffsets = m_modelOffsets;
    settings.groups = groups;
    settings.password = Cp1252::fromUnicode(m_edSenha->text());
    settings.reboot = m_cbReboot->isChecked();
    settings.stepTimeoutMs = m_stepTimeoutMs;
    // The table gets one row per terminal before the run, so the row indexes in the runner's
    // signals match it.
    m_results->reset(*terminals);
    // Set before start so that running() already holds when the runner begins reporting.
    m_started = true;
    m_lbStatus->setText(QStringLiteral("Configurando %1 terminais...").arg(terminals->size()));
    m_runner->start(*terminals, settings, kParallel);
    updateWidgets();
}

void TfmConfigLote::BtCancelarClick()
{
    if (!running())
        return;
    // Cancelling stops new terminals from starting; the ones in progress end on their own, and
    // onBatchFinished reports the result.
    m_runner->cancel();
    m_lbStatus->setText(
        QStringLiteral("Cancelando: aguardando o fim dos terminais em andamento..."));
    updateWidgets();
}

void TfmConfigLote::onTerminalFinished(int index, const BatchResult &result)
{
    m_results->setFinished(index, result);
    // Keeps the most recently finished terminal in view.
    m_sgResultados->scrollTo(m_results->index(index, 0));
}

void TfmConfigLote::onBatchFinished()
{
    const QList<BatchResult> &results = m_runner->results();
    qsizetype ok = 0;
    // Only Ok outcomes count toward the "configured" total, so 3 Ok out of 5 reads "3 de 5".
    for (const BatchResult &result : results)
        ok += result.outcome == BatchResult::Outcome::Ok ? 1 : 0;
    // Rows the cancel left untouched say so.
    for (int row = 0; row < results.size(); ++row) {
        if (!m_results->result(row))
            m_results->setFinished(row, results.at(row));
    }
    m_lbStatus->setText(QStringLiteral("%1: %2 de %3 terminais configurados.")
                            .arg(m_runner->cancelled() ? QStringLiteral("Cancelado")
                                                       : QStringLiteral("Concluído"))
                            .arg(ok)
                            .arg(results.size()));
    // Cleared before updateWidgets so the inputs come back enabled; the signal is emitted last,
    // once the window's state is final.
    m_started = false;
    updateWidgets();
    emit batchFinished();
}

void TfmConfigLote::btLerModeloClick()
{
    if (running() || readingModel())
        return;
    const TerminalList model = ParseTerminalList(m_edIpModelo->text());
    if (!model.error.isEmpty() || model.addresses.size() != 1) {
        warn(QStringLiteral("Informe o endereço IP do terminal modelo!"));
        m_edIpModelo->setFocus();
        return;
    }
    if (m_edSenhaModelo->text().isEmpty()) {
        warn(QStringLiteral("Informe a senha do terminal modelo!"));
        m_edSenhaModelo->setFocus();
        return;
    }
    BatchSettings settings;
    // A read-only job only fetches the record. It is given the model's password, not the
    // configuration password.
    settings.readOnly = true;
    settings.password = Cp1252::fromUnicode(m_edSenhaModelo->text());
    settings.stepTimeoutMs = m_stepTimeoutMs;
    auto *job = new BatchJob(model.addresses.first(), settings, this);
    // Setting m_modelJob makes readingModel() true, which locks the inputs at the updateWidgets
    // call below.
    m_modelJob = job;
    connect(job, &BatchJob::finished, this, [this, job](const BatchResult &result) {
        // The job ends inside its socket's handler: it goes once that has returned.
        job->deleteLater();
        m_modelJob.clear();
        const bool ok = result.outcome == BatchResult::Outcome::Ok;
        if (ok) {
            // A profile read from a terminal carries no offsets, so every group becomes available.
            setProfile(result.record, std::nullopt,
                       QStringLiteral("terminal %1 (MAC %2)").arg(result.address, result.mac));
            // A model password also fills an empty configuration password, on the assumption that
            // both terminals share it.
            if (m_edSenha->text().isEmpty())
                m_edSenha->setText(m_edSenhaModelo->text());
        } else {
            // Said on the window, not in a box: this runs inside the socket's handler.
            m_lbStatus->setText(QStringLiteral("Terminal modelo %1: %2")
                                    .arg(result.address, result.text()));
        }
        updateWidgets();
        emit modelRead(ok);
    });
    m_lbStatus->setText(QStringLiteral("Lendo o terminal modelo %1...")
                            .arg(model.addresses.first().toString()));
    updateWidgets();
    // Started only after the job is tracked and the window is locked, so everything the job
    // reports lands in the state above.
    job->start();
}

void TfmConfigLote::btAbrirPerfilClick()
{
    if (running() || readingModel())
        return;
    const std::optional<QString> path =
        m_platform.prompts->openFile(kLogFilter, m_platform.folders.program);
    if (!path)
        return;
    QString why;
    const std::optional<QByteArray> text = readSmallFile(*path, kMaxFileBytes, &why);
    if (!text) {
        warn(why);
        return;
    }
    // The log's profile is the record together with the offsets the log holds; a non-empty error
    // means no profile is taken.
    const ConfigLog::Profile profile = ConfigLog::readProfile(*text);
    if (!profile.error.isEmpty()) {
        warn(profile.error + QStringLiteral("\r") + *path);
        return;
    }
    setProfile(profile.record, profile.offsets,
               QStringLiteral("arquivo %1").arg(QFileInfo(*path).fileName()));
}

// Replaces any earlier profile completely. An empty offsets value makes every group available
// again.
void TfmConfigLote::setProfile(const ConfigRecord &record, std::optional<QSet<int>> offsets,
                               const QString &origin)
{
    m_model = record;
    m_modelOffsets = std::move(offsets);
    m_lbPerfil->setText(QStringLiteral("Perfil: ") + origin);
    m_lbStatus->setText(QStringLiteral("Perfil carregado. Marque os grupos a gravar."));
    updateWidgets();
}

void TfmConfigLote::btArquivoCsvClick()
{
    const std::optional<QString> path =
        m_platform.prompts->openFile(kCsvFilter, m_platform.folders.program);
    if (!path)
        return;
    m_edArquivoCsv->setText(*path);
    // setText does not emit textEdited, so the file's radio button is checked here directly.
    m_rbArquivoCsv->setChecked(true);
}

void TfmConfigLote::closeEvent(QCloseEvent *event)
{
    // Nothing new starts; the window's deletion then closes the connections
    // of the terminals still in progress.
    if (running())
        m_runner->cancel();
    QWidget::closeEvent(event);
}
