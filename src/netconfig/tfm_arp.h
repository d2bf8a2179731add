#pragma once
// The ARP table window: lists the PC's ARP table at every activation with the
// maker's terminals in blue, sits at the bottom-right of the work area, and a
// click on a line hands its address and MAC to the UDP window.

#include "netconfig/arp_table_listing.h"

#include <QWidget>
#include <functional>

class QTextEdit;

class TfmARP : public QWidget
{
    Q_OBJECT
public:
    // The UDP window's side of a pick.
    using Pick = std::function<void(const PickedArpLine &)>;

    TfmARP(const HostInfo &host, VendorPrefixes prefixes, QStringList localAddresses, Pick pick,
           QWidget *parent = nullptr);

    void FormActivate();
    // The line under pos (viewport coordinates) is picked.
    void RichEdit1MouseDown(const QPoint &pos);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLines(const QList<ArpWindowLine> &lines);

    ArpTableListing m_listing;
    QStringList m_localAddresses;
    Pick m_pick;
    QTextEdit *m_richEdit1 = nullptr;
};
