/*
 * Catches the X11 message that asks the window to close and turns it into a queued close(). The
 * constructor looks up two atoms and installs the filter only when it has both; the filter lets
 * pass whatever is not that message for that window.
 */
#include "CloseRequests.h"

#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QMetaObject>

#include <xcb/xcb.h>

namespace qf::host {

namespace {

xcb_atom_t atomOf(xcb_connection_t* connection, const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet. xcb allocates the reply
    // and leaves freeing it to the caller.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

CloseRequests::CloseRequests(QWidget* window) : m_window(window)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return;
    m_protocols = atomOf(x11->connection(), "WM_PROTOCOLS");
    m_delete = atomOf(x11->connection(), "WM_DELETE_WINDOW");
    if (m_protocols != XCB_ATOM_NONE && m_delete != XCB_ATOM_NONE)
        qApp->installNativeEventFilter(this);
}

CloseRequests::~CloseRequests()
{
    if (qApp)
        qApp->removeNativeEventFilter(this);
}

bool CloseRequests::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    (void)result;
    if (eventType != "xcb_generic_event_t" || !m_window)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client. Masking it lets both forms match: 0xa1
    // becomes 0x21, which is XCB_CLIENT_MESSAGE (33).
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != m_protocols || client->data.data32[0] != m_delete)
        return false;
    // internalWinId() only reads the id, while winId() would create a native window as a side
    // effect.
    if (!m_window->isWindow() || m_window->internalWinId() != WId(client->window))
        return false;
    // Qt would drop it while a dialog is open; closing the window ourselves is never refused.
    QMetaObject::invokeMethod(
        m_window,
        [window = m_window] {
            if (window)
                window->close();
        },
        Qt::QueuedConnection);
    // True ends the handling here, so Qt does not process the same request a second time.
    return true;
}

} // namespace qf::host
