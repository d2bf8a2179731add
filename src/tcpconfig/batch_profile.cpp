/*
 * Maps each batch group to the record offsets it owns and copies those offsets from a model record
 * onto a terminal's record. offsets looks up each of the group's field names in RecordLayout and
 * adds the fixed offsets that some groups need. apply walks the chosen groups over a copy of the
 * terminal record, and passwordAfter tells the job which password to use for the read-back.
 */
#include "tcpconfig/batch_profile.h"

#include "tcpconfig/config_layout.h"

#include <set>

namespace BatchProfile {
namespace {

// The fields of each group, by the names the configuration window gives them.
QStringList fieldNames(Group group)
{
    switch (group) {
    case Group::Network:
        return {"VPortaLocal", "VIpRemoto", "VPortaRemota", "VGateway",     "VSubnet",
                "edTimeOutR",  "edRetries", "edDelay",      "cbVelocidade", "cbHFDuplex"};
    case Group::Serial:
        return {"cbBaud0", "cbParidade0", "cbBits0",    "cbStop0",   "cbHand0",
                "cbBaud1", "cbParidade1", "cbBits1",    "cbStop1",   "cbHand1",
                "cbCom0",  "cbCom1",      "edTimeout0", "edTimeout1"};
    case Group::Protocol:
        return {"edConTelNet", "VLogin", "VPassword"};
    case Group::Keyboard:
        return {"cbTeclado", "cbTecladoTouch", "cbTeclaBackspace", "cbTeclaDel"};
    case Group::Password:
        return {};
    }
    return {};
}

} // namespace

QString caption(Group group)
{
    switch (group) {
    case Group::Network:
        return QStringLiteral("Rede");
    case Group::Serial:
        return QStringLiteral("Portas Seriais");
    case Group::Protocol:
        return QStringLiteral("Protocolo");
    case Group::Keyboard:
        return QStringLiteral("Teclado");
    case Group::Password:
        return QStringLiteral("Senha");
    }
    return {};
}

QList<int> offsets(Group group)
{
    std::set<int> out;
    for (const QString &name : fieldNames(group)) {
        // Each name is tried as a list field, then a text field, then a flag; a text field adds
        // every byte of its width, for example offset 40 and width 4 give 40 to 43. A name found
        // as none of these adds nothing.
        if (const ListField *field = RecordLayout::list(name))
            out.insert(field->offset);
        else if (const TextField *text = RecordLayout::text(name))
            for (int i = 0; i < text->width; ++i)
                out.insert(text->offset + i);
        else if (const FlagField *flag = RecordLayout::flag(name))
            out.insert(flag->offset);
    }
    // The connection mode and protocol bytes are added by their fixed offsets rather than through
    // a field name.
    if (group == Group::Network)
        out.insert(RecordLayout::kConnectionMode);
    if (group == Group::Protocol)
        out.insert(RecordLayout::kProtocol);
    if (group == Group::Password) {
        // The loop adds kNewPasswordLength + 1 offsets, starting at kNewPassword.
        for (int i = 0; i <= RecordLayout::kNewPasswordLength; ++i)
            out.insert(RecordLayout::kNewPassword + i);
    }
    // std::set gives ascending order with no duplicates, so fields that share a byte yield that
    // offset once.
    return {out.begin(), out.end()};
}

ConfigRecord apply(const ConfigRecord &terminal, const ConfigRecord &model,
                   const QList<Group> &groups, const std::optional<QSet<int>> &modelOffsets)
{
    ConfigRecord out = terminal;
    for (Group group : groups) {
        for (int offset : offsets(group)) {
            // Without modelOffsets every offset of the group is copied; with it, an offset the
            // model does not hold keeps the terminal's own byte.
            if (!modelOffsets || modelOffsets->contains(offset))
                out.set(offset, model.at(offset));
        }
    }
    return out;
}

QByteArray passwordAfter(const ConfigRecord &model, const QList<Group> &groups,
                         const QByteArray &password)
{
    return groups.contains(Group::Password) ? StoredPassword(model) : password;
}

} // namespace BatchProfile
