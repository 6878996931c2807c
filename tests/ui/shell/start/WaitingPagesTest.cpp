// The start page and the core gate as a reader sees them while the start runs and while the
// shared core data is put off or missing.

#include <QFile>
#include <QLabel>

#include "main/pages/shell/CoreWaitingOpener.h"
#include "platform/Json.h"
#include "support/SqlFixture.h"
#include "ui/shell/PageBar.h"
#include "ui/shell/ShellFixture.h"
#include "ui/shell/start/CoreGate.h"
#include "ui/shell/start/CoreWaiting.h"
#include "ui/shell/start/StartWaiting.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Mounts the start page, the core gate and the core waiting page in a window and reads their
// labels and bars by object name. A test first decides what the store holds: databases installed
// ahead, packed ones for the start to install, one edition without the core, or nothing. It then
// mounts a page over m_state and drives it with init(), started() or a pack signal. That order
// matters, because the pages show what the packs report at that moment.
class WaitingPagesTest : public ShellFixture
{
protected:
    // The core and English as packs carried among the assets, so that the start installs them.
    void carryBible()
    {
        // The databases are built in a scratch folder outside the assets, so only the packed
        // copies are there for the start to find.
        const QString scratch = m_dir.path(u"scratch"_s);
        QDir().mkpath(scratch);
        QDir().mkpath(m_dir.path(u"assets/base"_s));
        Json files = Json::array();
        for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s}) {
            const QString path = name == u"core.sqlite"_s ? buildCoreDb(scratch) : buildEnglishEdition(scratch);
            QFile in(path);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            const QByteArray packed = gzip(bytes);
            QFile out(m_dir.path(u"assets/base/"_s + name + u".gz"_s));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(packed);
            Json entry = Json::object();
            entry["name"] = toStd(name);
            entry["kind"] = name == u"core.sqlite"_s ? "core" : "lang";
            entry["built_at"] = "2026-02-01T00:00:00Z";
            entry["gz"] = toStd(name + u".gz"_s);
            // The hash and gz_bytes describe the packed file as written to disk, while bytes is
            // the size after unpacking. Mixing the two would make the manifest disagree with the
            // files it lists.
            entry["gz_sha256"] = toStd(sha256Hex(packed));
            entry["gz_bytes"] = qint64(packed.size());
            entry["bytes"] = qint64(bytes.size());
            files.push_back(entry);
        }
        // Written after the loop because it carries the sizes and hashes gathered there.
        QFile manifest(m_dir.path(u"assets/base/base_manifest.json"_s));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(dumpJson(Json{{"export", "set-1"}, {"files", files}}));
    }

    QString text(const QString& key)
    {
        auto* label = m_window->findChild<QLabel*>(key);
        // A missing label gives "(no start-line)", for example, so a failed comparison names the
        // label instead of crashing on a null pointer.
        return label ? label->text() : u"(no "_s + key + u")"_s;
    }
};

TEST_F(WaitingPagesTest, AQuickStartShowsOnlyTheBlankPage)
{
    installBible();
    make();
    // A delay of 60000 is far longer than the test lasts, so the page is still in its quiet state
    // when it is looked at.
    auto* page = mount<StartWaiting>([this](QWidget* parent) {
        return new StartWaiting(m_state->packs(), m_state->reading(), *m_state, 60000, parent);
    });
    EXPECT_TRUE(m_window->findChild<QWidget*>(u"start-quiet"_s)->isVisible());
    EXPECT_FALSE(m_window->findChild<QWidget*>(u"start-bar"_s)->isVisible());
    EXPECT_FALSE(page->delayPassed());
}

TEST_F(WaitingPagesTest, ASlowStartShowsTheNameABarAndWhatIsBeingDone)
{
    make();
    auto* page = mount<StartWaiting>([this](QWidget* parent) {
        return new StartWaiting(m_state->packs(), m_state->reading(), *m_state, 0, parent);
    });
    // With a delay of 0 the page still gets up to two seconds of running events to report that the
    // delay has passed. The bar and labels are read only after that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->delayPassed(); }, 2000));
    auto* bar = m_window->findChild<StartBar*>(u"start-bar"_s);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_DOUBLE_EQ(bar->fraction(), 0.35);
    EXPECT_EQ(text(u"start-name"_s), u"Quillfold"_s);
    EXPECT_EQ(text(u"start-line"_s), u"Opening the Bible…"_s);
}

TEST_F(WaitingPagesTest, InstallingTheCarriedBibleShowsAtOnceWithTheBarFollowingTheBytes)
{
    carryBible();
    make();
    mount<StartWaiting>([this](QWidget* parent) {
        return new StartWaiting(m_state->packs(), m_state->reading(), *m_state, 60000, parent);
    });
    auto* bar = m_window->findChild<StartBar*>(u"start-bar"_s);
    QStringList lines;
    QList<double> fractions;
    // Connected before init(), since the install runs inside that call and its steps can only be
    // seen as they are signalled. The label and the bar are read in the handler because their
    // values are overwritten by the next step.
    QObject::connect(&m_state->packs(), &Packs::carriedInstallChanged, m_window.get(), [&] {
        if (bar->isVisible()) {
            lines << text(u"start-line"_s);
            fractions << bar->fraction();
        }
    });
    init();
    EXPECT_TRUE(lines.contains(u"Getting the Bible ready"_s)) << lines.join(u" | "_s).toStdString();
    // This loop would pass on an empty list, but both lists grow together, so the line found above
    // proves there is at least one fraction to check.
    for (double f : fractions) {
        EXPECT_GE(f, 0.0);
        EXPECT_LE(f, 1.0);
    }
}

TEST_F(WaitingPagesTest, AGatedPageWaitsForAPutOffCoreThenShowsItself)
{
    installBible();
    // Passing true leaves the core put off after the start, so the gate has something to wait for
    // until openCoreNow().
    started(true);
    int builds = 0;
    auto* gate = mount<CoreGate>([&](QWidget* parent) {
        return new CoreGate(
            coreWaitingSourcesOf(*m_state), false,
            [&builds](QWidget* p) {
                ++builds;
                auto* page = new QWidget(p);
                page->setObjectName(u"gated-page"_s);
                return page;
            },
            parent);
    });
    EXPECT_EQ(text(u"core-waiting"_s), u"Opening the Bible…"_s);
    EXPECT_EQ(gate->page(), nullptr);
    m_state->packs().openCoreNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate->page() != nullptr; }, 2000));
    EXPECT_TRUE(gate->page()->isVisible());
    // A further change signal after the page is up must not build it again: a second build would
    // throw away what the reader had done on it.
    Q_EMIT m_state->packs().packsChanged();
    EXPECT_EQ(builds, 1);
}

TEST_F(WaitingPagesTest, AMissingCoreWithBiblesOpenSendsTheReaderToTheLibrary)
{
    // Only the English edition goes into the datasets folder, so a Bible opens while the core has
    // no file.
    buildEnglishEdition(datasets());
    started();
    ASSERT_TRUE(coreGone(m_state->databases()));
    mount<CoreWaiting>(
        [this](QWidget* parent) { return new CoreWaiting(coreWaitingSourcesOf(*m_state), true, parent); });
    EXPECT_TRUE(text(u"core-unavailable"_s).contains(u"Library"_s));
    EXPECT_NE(m_window->findChild<PageBar*>(), nullptr);
}

TEST_F(WaitingPagesTest, NothingOpenIsNotAMissingCore)
{
    // With no database installed at all, the core is absent too, yet coreGone() stays false: it
    // needs other datasets to be open.
    started();
    EXPECT_TRUE(m_state->databases().datasetsClosed());
    EXPECT_FALSE(coreGone(m_state->databases()));
}

} // namespace
} // namespace qf::test
