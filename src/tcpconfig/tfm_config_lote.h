#pragma once
// The batch configuration window: the technician picks the terminals (the
// main grid's selection, a typed list or range, or a CSV file), a profile (read
// from a model terminal or from a configuration log) with the groups of fields
// to take from it, the configuration password, and starts; the table shows
// each terminal's outcome as it ends. Everything runs on the batch runner's
// notifications; closing the window mid-run drops the terminals in progress.

#include "platform/platform.h"
#include "tcpconfig/batch_profile.h"
#include "tcpconfig/batch_runner.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

class BatchResultsModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class TfmConfigLote : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kParallel = BatchRunner::kDefaultParallel;
    // The longest CSV or log file taken: far more than any site's list.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    // selectedTerminals: the addresses selected in the main grid when the window opened.
    TfmConfigLote(const Platform &platform, QStringList selectedTerminals,
                  QWidget *parent = nullptr);
    ~TfmConfigLote() override;

    // Where each written terminal's write and its verification are announced
    // (the session's journal listens there).
    void setWriteReports(ConfigWriteReports *reports) { m_runner->setWriteReports(reports); }

    // Button handlers.
    void BtIniciarClick();
    void BtCancelarClick();
    void btLerModeloClick();
    void btAbrirPerfilClick();
    void btArquivoCsvClick();

    [[nodiscard]] bool running() const;
    [[nodiscard]] bool readingModel() const { return !m_modelJob.isNull(); }
    [[nodiscard]] bool hasProfile() const { return m_model.has_value(); }
    [[nodiscard]] BatchResultsModel &results() const { return *m_results; }
    // How long a terminal's step may take before it counts as not answering.
    void setStepTimeoutMs(int ms) { m_stepTimeoutMs = ms; }

signals:
    // The batch started by Iniciar has ended (every terminal, or those in
    // progress when it was cancelled).
    void batchFinished();
    // The model terminal's record has been read, or could not be.
    void modelRead(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void updateWidgets();
    // The terminals chosen, or nothing when the technician was told what is wrong.
    [[nodiscard]] std::optional<QList<QHostAddress>> chosenTerminals();
    [[nodiscard]] QList<BatchProfile::Group> tickedGroups() const;
    void setProfile(const ConfigRecord &record, std::optional<QSet<int>> offsets,
                    const QString &origin);
    void warn(const QString &text);
    void onTerminalFinished(int index, const BatchResult &result);
    void onBatchFinished();

    Platform m_platform;
    QStringList m_selected;
    int m_stepTimeoutMs = 5000;

    QRadioButton *m_rbSelecionados = nullptr;
    QRadioButton *m_rbLista = nullptr;
    QRadioButton *m_rbArquivoCsv = nullptr;
    QLineEdit *m_edLista = nullptr;
    QLineEdit *m_edArquivoCsv = nullptr;
    QPushButton *m_btArquivoCsv = nullptr;
    QLineEdit *m_edIpModelo = nullptr;
    QLineEdit *m_edSenhaModelo = nullptr;
    QPushButton *m_btLerModelo = nullptr;
    QPushButton *m_btAbrirPerfil = nullptr;
    QLabel *m_lbPerfil = nullptr;
    QList<std::pair<BatchProfile::Group, QCheckBox *>> m_groupBoxes;
    QLineEdit *m_edSenha = nullptr;
    QCheckBox *m_cbReboot = nullptr;
    QTableView *m_sgResultados = nullptr;
    QLabel *m_lbStatus = nullptr;
    QPushButton *m_btIniciar = nullptr;
    QPushButton *m_btCancelar = nullptr;

    BatchResultsModel *m_results;
    BatchRunner *m_runner;
    QPointer<BatchJob> m_modelJob;
    std::optional<ConfigRecord> m_model;
    std::optional<QSet<int>> m_modelOffsets;
    bool m_started = false;
};
