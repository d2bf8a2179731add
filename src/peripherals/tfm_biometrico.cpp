/*
 * Builds the biometric monitoring window and passes its user events to a BiometricMonitor, which
 * owns the data. The constructor lays out a legend, the status grid, a row of check boxes and
 * buttons, the read-only template memo and a three-panel status bar, and wires nothing itself.
 * connectTo shows the monitor's grid model and routes grid clicks, timer ticks, button clicks and
 * Escape in the memo to the monitor's handlers. Through the BiometricView overrides the monitor
 * reads the check boxes and writes the memo and the panels.
 */
#include "peripherals/tfm_biometrico.h"

#include "peripherals/biometric_icons.h"
#include "peripherals/biometric_monitor.h"
#include "platform/screen_fit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Period of Timer1, whose ticks reach the monitor's Timer1Timer once connected; the timer is not
// started here.
constexpr int kTimer1IntervalMs = 1000;
constexpr int kPanels = 3;

template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// True for every column from E1 through S2 inclusive; these cells get the input/output variant of
// the legend icons.
bool isInputOrOutput(int column)
{
    return column >= BiometricMonitor::E1 && column <= BiometricMonitor::S2;
}

// sgStatusDrawCell: the state cells of terminal rows are drawn as the
// legend's icons, every other cell as its text.
class StateCellDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // State columns (Bio and E1..S2) show only an icon chosen from the cell text, centred in the
    // cell: a 16 by 16 icon in a cell centred at (50, 10) is drawn at (42, 2). When the text has
    // no icon nothing is painted, not even background or selection.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int column = index.column();
        const bool stateColumn = column == BiometricMonitor::Bio || isInputOrOutput(column);
        if (!stateColumn) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QPixmap icon =
            BiometricIcons::forCell(index.data().toString(), isInputOrOutput(column));
        if (icon.isNull())
            return;
        const QPoint at = option.rect.center() - QPoint(icon.width() / 2, icon.height() / 2);
        painter->drawPixmap(at, icon);
    }
};

// The headings over the grid, drawn as a fixed row of the grid: the button
// colour with the title centred, as tall as a row.
class HeadingRow final : public QHeaderView
{
public:
    explicit HeadingRow(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // The headings only label columns: clicking them does nothing, and they do not highlight
        // with the selected cell.
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // Each section gets only the button colour and its centred title, because the base
        // painting is not called; with no model the sections stay blank.
        painter->fillRect(rect, palette().button());
        painter->drawText(rect, Qt::AlignCenter,
                          model() ? model()->headerData(logicalIndex, orientation()).toString()
                                  : QString());
    }
};

// Key presses of the template memo, as character codes.
class MemoKeys final : public QObject
{
public:
    explicit MemoKeys(std::function<void(int)> handler) : m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only Escape is caught: it goes to the handler as character code 27 and is consumed, so
        // the memo never sees it; every other event reaches the memo unchanged.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape) {
                m_handler(27);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_handler;
};

QLabel *legendIcon(QWidget *parent, const QString &cellText, bool inputOrOutput)
{
    auto *label = new QLabel(parent);
    label->setPixmap(BiometricIcons::forCell(cellText, inputOrOutput));
    return label;
}

} // namespace

TfmBiometrico::TfmBiometrico(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fmBiometrico"));
    setWindowTitle(QStringLiteral("Quorvel Tecnologia - RX-LUM"));

    m_sgStatus = named(new QTableView(this), "sgStatus");
    m_sgStatus->setHorizontalHeader(new HeadingRow(m_sgStatus));
    // The heading row is exactly as tall as a grid row, the vertical header's default section
    // size.
    m_sgStatus->horizontalHeader()->setFixedHeight(
        m_sgStatus->verticalHeader()->defaultSectionSize());
    m_sgStatus->verticalHeader()->hide();
    m_sgStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sgStatus->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab moves on to the window's next control, not through the cells.
    m_sgStatus->setTabKeyNavigation(false);
    m_sgStatus->setItemDelegate(new StateCellDelegate(m_sgStatus));

    m_timer1 = named(new QTimer(this), "Timer1");
    m_timer1->setInterval(kTimer1IntervalMs);
    m_cbAcionamento = named(new QCheckBox(QStringLiteral("Acionamento"), this), "cbAcionamento");
    m_cbSaveTemplete =
        named(new QCheckBox(QStringLiteral("Salvar Template"), this), "cbSaveTemplete");
    m_checkBox1 = named(new QCheckBox(QStringLiteral("Visualizar Minutiae"), this), "CheckBox1");
    m_checkBox1->setChecked(true);
    m_btnLimpar = named(new QPushButton(QStringLiteral("Limpar"), this), "btnLimpar");
    m_tbExplorer = named(new QToolButton(this), "tbExplorer");
    m_tbExplorer->setText(QStringLiteral("..."));
    m_mmTemplate = named(new QPlainTextEdit(this), "mmTemplate");
    // Read-only, unwrapped and monospace, so each template line stays one aligned line; the text
    // changes only through setTemplateText.
    m_mmTemplate->setReadOnly(true);
    m_mmTemplate->setFont(QFont(QStringLiteral("Monospace")));
    m_mmTemplate->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *status = named(new QStatusBar(this), "StatusBar1");
    // Equally stretched labels, kept in creation order, so panel 0 is the leftmost.
    for (int i = 0; i < kPanels; ++i) {
        auto *panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        status->addWidget(panel, 1);
        m_panels.append(panel);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cbAcionamento);
    buttons->addWidget(m_cbSaveTemplete);
    buttons->addWidget(m_checkBox1);
    buttons->addStretch();
    buttons->addWidget(m_btnLimpar);
    buttons->addWidget(m_tbExplorer);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildLegend());
    layout->addWidget(m_sgStatus, 2);
    layout->addLayout(buttons);
    layout->addWidget(m_mmTemplate, 1);
    layout->addWidget(status);
    resize(FittedToScreen(*this, QSize(760, 520)));
}

TfmBiometrico::~TfmBiometrico() = default;

QWidget *TfmBiometrico::buildLegend()
{
    auto *legend = named(new QWidget(this), "pnLegenda");
    auto *grid = new QGridLayout(legend);
    grid->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        QString cell;
        bool inputOrOutput;
        QString caption;
    } entries[] = {
        {QStringLiteral(" ."), false, QStringLiteral("Leitor Liberado [SD]")},
        {QStringLiteral(" . "), false, QStringLiteral("Leitor com falha [NA]")},
        {QStringLiteral(" : "), false, QStringLiteral("Template Recebido [TP]")},
        {QStringLiteral("  !"), false, QStringLiteral("Terminal Off-Line")},
        {QStringLiteral(" ,"), true, QStringLiteral("Nível Lógico 0")},
        {QStringLiteral(" ."), true, QStringLiteral("Nível Lógico 1")},
    };
    // Entry i goes to row i / 3, icon column (i % 3) * 2 and caption column one to its right;
    // entry 4 sits in row 1 with its icon in column 2 and caption in column 3.
    int index = 0;
    for (const auto &entry : entries) {
        grid->addWidget(legendIcon(legend, entry.cell, entry.inputOrOutput), index / 3,
                        (index % 3) * 2);
        grid->addWidget(new QLabel(entry.caption, legend), index / 3, (index % 3) * 2 + 1);
        ++index;
    }
    // Row 2 puts ENTRADA under the first icon/caption pair and SAÍDA under the second, each
    // spanning two columns.
    grid->addWidget(named(new QLabel(QStringLiteral(" ENTRADA "), legend), "lbEntrada"), 2, 0, 1,
                    2);
    grid->addWidget(named(new QLabel(QStringLiteral("SAÍDA"), legend), "lbSaida"), 2, 2, 1, 2);
    return legend;
}

void TfmBiometrico::connectTo(BiometricMonitor &monitor)
{
    // Every lambda below captures the monitor as a raw pointer, so the monitor has to outlive this
    // window.
    m_monitor = &monitor;
    m_sgStatus->setModel(&monitor.grid());
    // Widths come from the monitor's fixed width table and are applied again whenever the model
    // resets or gains columns, so the grid keeps them when its content changes.
    const auto widths = [this] {
        for (int column = 0; column < BiometricMonitor::kColumnWidths.size(); ++column)
            m_sgStatus->setColumnWidth(column, BiometricMonitor::kColumnWidths.at(column));
    };
    widths();
    connect(&monitor.grid(), &QAbstractItemModel::modelReset, this, widths);
    connect(&monitor.grid(), &QAbstractItemModel::columnsInserted, this, widths);

    BiometricMonitor *m = &monitor;
    // The monitor's cell handlers take the column first and the row second.
    connect(m_sgStatus, &QTableView::clicked, this,
            [m](const QModelIndex &index) { m->sgStatusSelectCell(index.column(), index.row()); });
    connect(m_sgStatus, &QTableView::doubleClicked, this,
            [m](const QModelIndex &index) { m->sgStatusDblClick(index.column(), index.row()); });
    connect(m_timer1, &QTimer::timeout, this, [m] { m->Timer1Timer(); });
    connect(m_cbAcionamento, &QCheckBox::clicked, this, [m] { m->cbAcionamentoClick(); });
    connect(m_btnLimpar, &QPushButton::clicked, this, [m] { m->btnLimparClick(); });
    connect(m_tbExplorer, &QToolButton::clicked, this, [m] { m->tbExplorerClick(); });
    m_memoKeys = std::make_unique<MemoKeys>([m](int key) { m->mmTemplateKeyPress(key); });
    m_mmTemplate->installEventFilter(m_memoKeys.get());
}

void TfmBiometrico::setTemplateText(const QString &text)
{
    // Carriage-return/line-feed pairs are collapsed before lone carriage returns are converted; in
    // the other order "a\r\nb" would become "a\n\nb" with a blank line. "a\r\nb\rc" ends as the
    // three lines a, b, c.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_mmTemplate->setPlainText(lines);
}

QString TfmBiometrico::templateText() const
{
    return m_mmTemplate->toPlainText();
}

void TfmBiometrico::setStatusPanel(int panel, const QString &text)
{
    // Out-of-range panel indexes are ignored.
    if (panel >= 0 && panel < m_panels.size())
        m_panels.at(panel)->setText(text);
}

bool TfmBiometrico::saveTemplateTicked() const
{
    return m_cbSaveTemplete->isChecked();
}

bool TfmBiometrico::minutiaeTicked() const
{
    return m_checkBox1->isChecked();
}

bool TfmBiometrico::acionamentoTicked() const
{
    return m_cbAcionamento->isChecked();
}

void TfmBiometrico::setAcionamentoTicked(bool ticked)
{
    m_cbAcionamento->setChecked(ticked);
}

void TfmBiometrico::closeEvent(QCloseEvent *event)
{
    // The base handler runs first, then the monitor's FormCloseQuery; before connectTo no monitor
    // is told.
    QWidget::closeEvent(event);
    if (m_monitor)
        m_monitor->FormCloseQuery();
}
