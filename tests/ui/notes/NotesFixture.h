#pragma once
// The notes flows over the carried packs, with the local HTTP server as the community site, an
// in-memory keyring, a clock the test sets, and a page with its messenger in a scope. Sheets lie
// over that page; dialogs are found among the top-level windows.

#include <memory>

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "community/CredentialStore.h"
#include "state/AppState.h"
#include "support/ServedTest.h"
#include "support/TempDir.h"
#include "ui/shell/AppScope.h"

namespace qf {
class Messenger;
}

namespace qf::test {

class NotesFixture : public ServedTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Whether the local server is made the community site; otherwise no site is set.
    virtual bool withSite() const { return true; }
    // Whether the in-memory keyring answers.
    virtual bool keyringAnswers() const { return true; }

    // The page at that size, shown; `context` is the widget the flows start from.
    void mount(int width = 1280, int height = 800);

    // A widget of that key in the page or in any open window; fails the test when missing.
    template <typename T> T* find(const QString& key)
    {
        if (T* found = findAny<T>(key))
            return found;
        ADD_FAILURE() << "no element " << key.toStdString();
        return nullptr;
    }
    template <typename T> T* findAny(const QString& key)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (top->objectName() == key)
                if (auto* self = qobject_cast<T*>(top))
                    return self;
            if (T* found = top->findChild<T*>(key))
                return found;
        }
        return nullptr;
    }
    bool shown(const QString& key)
    {
        QWidget* w = findAny<QWidget>(key);
        return w && w->isVisible();
    }
    // Clicks a visible, enabled button of that key.
    void click(const QString& key);
    // Waits (up to 5 s of the event loop) until the condition holds.
    bool waitUntil(const std::function<bool()>& condition, int ms = 5000) { return QTest::qWaitFor(condition, ms); }
    // The messenger's text now; empty when none shows.
    QString said() const;
    // The bodies the site's feedback address received, as JSON texts.
    QStringList feedbackPosts() const;

    TempDir dir;
    std::unique_ptr<AppState> state;
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>();
    std::unique_ptr<AppScope> scope;
    QWidget* page = nullptr;
    QWidget* context = nullptr;
    Messenger* messenger = nullptr;
};

} // namespace qf::test
