#include "app/message_components.h"

#include "app/main_menu.h"
#include "platform/platform.h"
#include "server/log_exports.h"
#include "server/message_handler.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

MessagePanels MessagePanels::build(QWidget *parent, QWidget *memo)
{
    return {ReceptionPanel::build(parent), ErrorListPanel::build(parent), MemoPopup::build(memo)};
}

MessageComponents::MessageComponents(Parts parts)
    : m_view(MainMessageView::Widgets{parts.panels.reception, parts.panels.errors, parts.menu.Echo1,
                                      parts.menu.EnviaCr1, parts.menu.EnviaESC1,
                                      parts.menu.DesativarAutoTeste1, nullptr, nullptr, nullptr,
                                      nullptr, std::move(parts.setWindowWide)}),
      m_memoPopup(parts.panels.memo)
{
    m_handler = std::make_unique<MessageHandler>(MessageHandler::Parts{
        parts.server, parts.serverView, m_view, m_view, parts.session, *parts.platform.clock});
    parts.server.setReader(m_handler.get());
    m_poller = std::make_unique<StatusPoller>(StatusPoller::Parts{
        parts.server, parts.serverView, parts.tmStatus, parts.platform.icmp, parts.session,
        parts.settings, *parts.platform.prompts, *parts.platform.clock});
    m_logs = std::make_unique<LogExports>(
        LogExports::Parts{parts.serverView, m_view, parts.session, *parts.platform.prompts,
                          *parts.platform.clock, parts.platform.folders.program});
    connectWidgets(parts.menu, parts.tmStatus);
}

MessageComponents::~MessageComponents() = default;

void MessageComponents::connectWidgets(const MainMenu &menu, QTimer &tmStatus)
{
    MessageHandler *handler = m_handler.get();
    StatusPoller *poller = m_poller.get();
    LogExports *logs = m_logs.get();
    MainMessageView::Widgets &w = m_view.widgets();

    QObject::connect(w.reception.cbRecebe, &QCheckBox::clicked, poller,
                     [handler] { handler->cbRecebeClick(); });
    QObject::connect(w.reception.edTerminador, &QLineEdit::textChanged, poller,
                     [handler] { handler->edTerminadorChange(); });

    QObject::connect(&tmStatus, &QTimer::timeout, poller, &StatusPoller::tmStatusTimer);
    QObject::connect(menu.NRetry, &QAction::triggered, poller, &StatusPoller::NRetryClick);
    QObject::connect(menu.PedidoStatus1, &QAction::triggered, poller,
                     &StatusPoller::PedidoStatus1Click);

    QObject::connect(m_memoPopup.SalvarLogcsv1, &QAction::triggered, poller,
                     [logs] { logs->SalvarLogcsv1Click(); });
    QObject::connect(m_memoPopup.Limpar1, &QAction::triggered, poller,
                     [logs] { logs->Limpar1Click(); });
    QObject::connect(w.errors.lbCiclo, &ClickableLabel::clicked, poller,
                     [logs] { logs->lbCicloClick(); });
    QObject::connect(w.errors.lbErro, &QListWidget::itemDoubleClicked, poller,
                     [logs] { logs->lbErroDblClick(); });
    QObject::connect(w.errors.lbErro, &ErrorListWidget::keyPressed, poller,
                     [logs](int key) { logs->lbErroKeyDown(key); });
    QObject::connect(w.errors.Limpar2, &QAction::triggered, poller,
                     [logs] { logs->Limpar2Click(); });
    QObject::connect(w.errors.SalvarLog1, &QAction::triggered, poller,
                     [logs] { logs->SalvarLog1Click(); });
}
