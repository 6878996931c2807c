// Quitting after a long session: the real window and app library on a fresh data root, driven for a
// while as a reader would (searches, word studies, picks in the book picker), then closed. Prints
// how long the close took: from the close request until the window is gone, the event loop has
// ended, the window and the library's state are destroyed and no worker is left running, which is
// what a process waits for before it ends.
//
// With QF_SCREENSHOTS naming a folder it also saves pictures of a short tour before the close,
// which meets the book picker left open at the width QF_CLOSE_WIDTH gives (1280 by default).
//
// Needs a display; run from the build folder under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" ./qf_quit_bench [seconds]
// One session per run (the app library is loaded once per process); QF_HOME, when set, keeps the
// data root between runs, so that only the first run installs the carried packs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include "MainWindow.h"

using namespace Qt::StringLiterals;

namespace {

QWidget* find(QWidget* root, const QString& key)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == key)
            return top;
        for (QWidget* w : top->findChildren<QWidget*>(key))
            if (w->isVisible())
                return w;
    }
    return root->findChild<QWidget*>(key);
}

QPointer<QWidget> g_window;

// Turns the event loop for `ms`, the pointer moving over the window all the while as a reader's
// hand does, so that the program's quiet-moment work waits as it does in use.
void turn(int ms)
{
    QElapsedTimer waited;
    waited.start();
    int step = 0;
    while (waited.elapsed() < ms) {
        if (g_window)
            QTest::mouseMove(g_window, QPoint(200 + (step % 40) * 10, 300 + (step % 7) * 20));
        ++step;
        QTest::qWait(std::min<qint64>(150, std::max<qint64>(1, ms - waited.elapsed())));
    }
}

bool press(QWidget* root, const QString& key)
{
    auto* button = qobject_cast<QAbstractButton*>(find(root, key));
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    turn(150);
    return true;
}

void escape()
{
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key_Escape);
    turn(100);
}

// One round of what a reader does: a search, a word study, a pick in the book picker.
void round(QWidget* window, int n)
{
    static const QStringList queries = {u"love"_s,  u"shepherd"_s,          u"and the"_s, u"faith hope charity"_s,
                                        u"light"_s, u"kingdom of heaven"_s, u"grace"_s,   u"the"_s};
    if (press(window, u"reader-search"_s)) {
        if (auto* field = qobject_cast<QLineEdit*>(find(window, u"search-field"_s))) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, queries.at(n % queries.size()));
            turn(700);
            escape(); // clears the box
            escape(); // back to the reader
        }
    }
    // A word of the text: the word study.
    if (QWidget* list = find(window, u"reader-list"_s)) {
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2 - 40, 120 + 30 * (n % 8)));
        turn(600);
        escape();
    }
    // The book picker: a book, then a chapter.
    if (press(window, u"reader-trail-book"_s)) {
        press(window, u"book-"_s + QString::number(1 + (n * 7) % 66));
        press(window, u"n-1"_s);
        turn(200);
    }
}

// The whole screen (dialogs are windows of their own) into QF_SCREENSHOTS, when it names a folder.
void shot(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    turn(400);
    window->screen()->grabWindow(0).save(folder + u'/' + name + u".png"_s);
}

// Pictures of what the reader meets, wide and narrow: the hidden bars, a reference result, the
// language sheet and the book picker (left open at the end, so that the close request meets it).
void tour(QWidget* window)
{
    if (qEnvironmentVariable("QF_SCREENSHOTS").isEmpty())
        return;
    for (const int width : {1280, 480}) {
        const QString w = QString::number(width);
        window->resize(width, 800);
        turn(800);
        shot(window, u"reader-"_s + w);
        if (press(window, u"reading-toggle"_s)) {
            shot(window, u"hidden-bars-"_s + w);
            escape();
        }
        if (press(window, u"reader-search"_s) || press(window, u"reader-tool-search"_s)) {
            if (auto* field = qobject_cast<QLineEdit*>(find(window, u"search-field"_s))) {
                field->setFocus();
                QTest::keyClicks(field, u"John 3:16"_s);
                turn(900);
                shot(window, u"search-reference-"_s + w);
                escape();
                escape();
            }
        }
        if (press(window, u"reader-languages"_s)) {
            turn(500);
            // A second edition beside the first, once.
            if (width == 1280)
                press(window, u"parallel-chip-es"_s);
            shot(window, u"language-sheet-"_s + w);
            escape();
        }
        turn(500);
        const QWidget* line = find(window, u"reader-lang-line"_s);
        const QWidget* reader = find(window, u"reader"_s);
        std::fprintf(stderr, "at %d: reader %d wide, editions %s\n", width, reader ? reader->width() : -1,
                     line && line->isVisible() ? "side by side" : "stacked");
        shot(window, u"reader-two-"_s + w);
        if (press(window, u"reader-trail-book"_s)) {
            shot(window, u"picker-"_s + w);
            escape();
        }
    }
    const int closeWidth =
        qEnvironmentVariableIsEmpty("QF_CLOSE_WIDTH") ? 1280 : qEnvironmentVariableIntValue("QF_CLOSE_WIDTH");
    window->resize(closeWidth, 800);
    turn(500);
    press(window, u"reader-trail-book"_s);
    shot(window, u"picker-before-close-"_s + QString::number(closeWidth));
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir fresh;
    const QString home = qEnvironmentVariableIsEmpty("QF_HOME") ? fresh.path() : qEnvironmentVariable("QF_HOME");
    qputenv("QF_HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + u"/support"_s).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;

    auto* window = new qf::host::MainWindow;
    g_window = window;
    window->resize(1280, 800);
    window->show();
    window->startApp(QStringLiteral(QF_APP_LIBRARY));
    // The start (with the carried packs' install on a fresh root) and the quiet opening after it; a
    // fresh device answers the first-run pages with what they offer.
    turn(3000);
    if (press(window, u"first-run-continue"_s)) {
        turn(1000);
        press(window, u"first-run-start"_s);
    }
    turn(5000);
    QElapsedTimer session;
    session.start();
    int rounds = 0;
    while (session.elapsed() < seconds * 1000LL)
        round(window, rounds++);
    tour(window);
    // The hand leaves the text for the close button: a quiet moment, the kind the program's
    // background work waits for, right before the close.
    QTest::qWait(1100);

    // Closed from inside the event loop, as the window system's close arrives in the program.
    QElapsedTimer quit;
    QTimer::singleShot(0, window, [window, &quit] {
        quit.start();
        window->close();
    });
    // Whatever still shows keeps the program from ending: named so that a stuck quit says why.
    QTimer::singleShot(3000, &app, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                std::fprintf(stderr, "still shown: %s %s\n", top->metaObject()->className(),
                             qPrintable(top->objectName()));
    });
    app.exec(); // ends once the last window has closed, as the program's does
    const qint64 loop = quit.elapsed();
    delete window;
    const qint64 destroyed = quit.elapsed();
    QThreadPool::globalInstance()->waitForDone();
    const qint64 workers = quit.elapsed();
    std::printf("%d rounds in %d s; quit %lld ms (event loop %lld, window and state %lld, workers %lld)\n", rounds,
                seconds, static_cast<long long>(workers), static_cast<long long>(loop),
                static_cast<long long>(destroyed - loop), static_cast<long long>(workers - destroyed));
    return 0;
}
