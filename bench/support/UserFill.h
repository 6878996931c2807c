#pragma once
// Readers' user databases for the benchmarks: a store filled by SQL with its visit counts complete,
// and the fill statements that several benchmarks share.

#include <memory>

#include <QString>

namespace qf {
class UserStore;
}

namespace qf::bench {

// Opens the store at `path`, adds 19 tags besides the star, runs `fillSql` in one transaction and
// completes the visit counts.
std::unique_ptr<UserStore> filledUserStore(const QString& path, const QString& fillSql);

// 100,000 history lines, one in eleven a topic and one in seven a Strong's number; line i at
// 1600000000000 + (`minute`) * 60000 ms, `minute` an SQL expression of i.
QString historyFill(const QString& minute);

// 5,000 single tagged verses (one in nine with a note), 300 tagged spans and 1,000 outbox notes
// (one in ten removed).
QString tagsAndNotesFill();

} // namespace qf::bench
