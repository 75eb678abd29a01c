/*
 * Builds the sender's parts in member order. The sender holds the client, timer and targets built
 * before it.
 */
#include "wired_sender.h"

WiredSender::WiredSender(const SettingsFile &settings, SendStatusView &view,
    TargetOverrides overrides, PosixTcpClient::ServiceLookup serviceLookup)
    : m_client(serviceLookup)
    , m_targets(settings, std::move(overrides))
    , m_sender(m_client, m_timer, m_targets, view)
{
}
