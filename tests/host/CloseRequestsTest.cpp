// A close request of the main window always ends it, whatever is open over it: what is open is
// cancelled on the way. The window system's own request is tried on a real display (under Xvfb).
#include <cstdlib>
#include <cstring>
#include <optional>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "MainWindow.h"

namespace qf {
namespace {

// A dialog as the screens open them (open(), not exec()), recording how it ended.
struct OpenDialog
{
    explicit OpenDialog(QWidget* over)
    {
        dialog = new QDialog(over);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [this](int result) { ended = result; });
        dialog->open();
    }
    QDialog* dialog = nullptr;
    std::optional<int> ended;
};

TEST(CloseRequests, ClosingTheWindowCancelsWhatIsOpenOverItTopFirst)
{
    host::MainWindow window;
    window.show();
    OpenDialog picker(&window);
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok,
                                picker.dialog);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible() && picker.dialog->isVisible(); }, 2000));

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(picker.ended, QDialog::Rejected) << "cancelled, keeping nothing it held";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

// What a window manager sends when the title bar's close button is pressed.
void askToClose(QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window.winId());
    event.type = atom(connection, "WM_PROTOCOLS");
    event.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

TEST(WindowSystemClose, TheTitleBarCloseEndsTheWindowWhileADialogIsOpen)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real display; run under Xvfb";
    host::MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    OpenDialog picker(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.dialog));

    askToClose(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 3000)) << "the request was dropped";
    EXPECT_EQ(picker.ended, QDialog::Rejected);

    // Without a dialog the request closes the window as before.
    host::MainWindow plain;
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    askToClose(plain);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !plain.isVisible(); }, 3000));
}

} // namespace
} // namespace qf
