#pragma once
// The state started on a temporary data root with small editions built for the history lines: an
// English one ("en", joined and split verses, a chapter of only a heading), a Spanish one ("es",
// with a lexicon and glosses), the right-to-left Hebrew fixture ("he") and the full core; a fixed
// clock. Builders for history lines of every kind.

#include <memory>
#include <utility>

#include <QDateTime>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "data/user/UserRecords.h"
#include "state/AppState.h"
#include "support/TempDir.h"

class QWidget;

namespace qf {
class HeatCountActions;
class HistoryKeepChoice;
class TimeShownChoice;
} // namespace qf

namespace qf::test {

class HistoryFixture : public ::testing::Test
{
protected:
    void TearDown() override;

    QString root() const { return m_dir.path(QStringLiteral("root")); }
    QString datasets() const { return m_dir.path(QStringLiteral("root/datasets")); }

    // Builds the packs (once per test) and starts the state with those settings stored first.
    AppState& start(const QList<std::pair<QString, QString>>& settings = {});

    static HistoryEntry read(qint64 id, const QString& lang, const Ref& native, const Ref& kjv,
                             const QString& extra = {});
    static HistoryEntry other(qint64 id, HistoryKind kind, const QString& lang, const QString& extra,
                              const QString& scope = {});
    static HistoryEntry word(qint64 id, const QString& lang, const std::optional<Ref>& native, const QString& extra);
    static HistoryEntry span(qint64 row, const QString& lang, const Ref& from, const Ref& to, qint64 secs);

    // The history widgets built from the started state's parts, as the program builds them.
    HeatCountActions* heatCountActions(QWidget* parent);
    TimeShownChoice* timeShownChoice(QWidget* parent);
    HistoryKeepChoice* historyKeepChoice(QWidget* parent);

    QDateTime now = QDateTime::fromString(QStringLiteral("2026-07-15T16:00:00Z"), Qt::ISODate);
    TempDir m_dir;
    std::unique_ptr<AppState> m_state;
};

} // namespace qf::test
