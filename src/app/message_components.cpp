/*
 * Builds the message panels and wires the reception controls, error list, memo pop-up and two menu
 * items to the core's read handler, status poller and log exports. The constructor fills
 * MainMessageView's widgets from the menu and the panels and leaves the four peripheral-test boxes
 * null, so they read as unticked. connectTo can run only once a core exists. Each connection uses
 * the poller as its context, so Qt drops it when the poller is destroyed.
 */
#include "app/message_components.h"

#include "app/main_menu.h"
#include "core/varnelo_core.h"
#include "server/log_exports.h"
#include "server/message_handler.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>

// The pop-up menu is built on memo, while the reception and error-list panels are parented to
// parent.
MessagePanels MessagePanels::build(QWidget *parent, QWidget *memo)
{
    return {ReceptionPanel::build(parent), ErrorListPanel::build(parent), MemoPopup::build(memo)};
}

// The four nullptr values fill cbTesteSerial, cbTesteSerialSemEcho, cbBalanca and cbImprimeP, in
// the order the fields are declared in Widgets.
MessageComponents::MessageComponents(Parts parts)
    : m_view(MainMessageView::Widgets{parts.panels.reception, parts.panels.errors, parts.menu.Echo1,
                                      parts.menu.EnviaCr1, parts.menu.EnviaESC1,
                                      parts.menu.DesativarAutoTeste1, nullptr, nullptr, nullptr,
                                      nullptr, std::move(parts.setWindowWide)}),
      m_memoPopup(parts.panels.memo)
{
}

MessageComponents::~MessageComponents() = default;

// The lambdas capture raw pointers into the core. Because the poller is the context of every
// connection, Qt disconnects them once the poller is gone.
void MessageComponents::connectTo(VarneloCore &core, const MainMenu &menu)
{
    MessageHandler *handler = &core.handler();
    StatusPoller *poller = &core.poller();
    LogExports *logs = &core.logs();
    MainMessageView::Widgets &w = m_view.widgets();

    QObject::connect(w.reception.cbRecebe, &QCheckBox::clicked, poller,
                     [handler] { handler->cbRecebeClick(); });
    QObject::connect(w.reception.edTerminador, &QLineEdit::textChanged, poller,
                     [handler] { handler->edTerminadorChange(); });

    // NRetry and PedidoStatus1 connect straight to the poller's own member functions instead of
    // going through lambdas.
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
    // The list's keyPressed signal passes the key code on to the log exports unchanged.
    QObject::connect(w.errors.lbErro, &ErrorListWidget::keyPressed, poller,
                     [logs](int key) { logs->lbErroKeyDown(key); });
    QObject::connect(w.errors.Limpar2, &QAction::triggered, poller,
                     [logs] { logs->Limpar2Click(); });
    QObject::connect(w.errors.SalvarLog1, &QAction::triggered, poller,
                     [logs] { logs->SalvarLog1Click(); });
}
