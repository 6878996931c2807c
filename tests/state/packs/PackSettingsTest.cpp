/*
 * Checks how PackSettings keeps the download queue as a JSON array and the removed packs as a
 * comma-separated list, both in a settings store held in memory.
 */
#include "state/packs/PackSettings.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "state/StateFixtures.h"

using namespace qf;
using namespace Qt::StringLiterals;

TEST(PackSettings, QueueAndRemovedRecordsReadBadValuesAsEmpty)
{
    test::MemorySettings settings;
    PackSettings packs(settings.access());
    packs.queueDownloads({u"lang_de.sqlite"_s, u"audio:kjv"_s});
    // Queueing adds to the old queue: lang_de.sqlite is there already and keeps its place, and
    // lang_fr.sqlite goes to the end.
    packs.queueDownloads({u"lang_de.sqlite"_s, u"lang_fr.sqlite"_s});
    EXPECT_EQ(packs.unfinishedDownloads(), (QStringList{u"lang_de.sqlite"_s, u"audio:kjv"_s, u"lang_fr.sqlite"_s}));
    packs.unqueueDownload(u"audio:kjv"_s);
    EXPECT_EQ(settings.values[u"download_queue"_s], uR"(["lang_de.sqlite","lang_fr.sqlite"])"_s);
    packs.clearUnfinishedDownloads();
    EXPECT_EQ(settings.values[u"download_queue"_s], QString());
    // Broken JSON, an object and a bare number: anything but an array reads as an empty queue.
    for (const char* bad : {"{not json", "{\"a\":1}", "3"}) {
        settings.values[u"download_queue"_s] = QString::fromUtf8(bad);
        EXPECT_TRUE(packs.unfinishedDownloads().isEmpty()) << bad;
    }
    // Inside an array the number 2 is read as text and the repeated a is dropped.
    settings.values[u"download_queue"_s] = uR"(["a", 2, "a"])"_s;
    EXPECT_EQ(packs.unfinishedDownloads(), (QStringList{u"a"_s, u"2"_s}));

    settings.values[u"removed_on_purpose"_s] = u"lang_fr.sqlite,,lang_de.sqlite"_s;
    EXPECT_EQ(packs.removedOnPurpose(), (QSet<QString>{u"lang_fr.sqlite"_s, u"lang_de.sqlite"_s}));
    const int writes = settings.writes;
    // The stored text is unsorted and has an empty part, yet it is not rewritten while the set
    // stays the same. The next real change writes it sorted.
    packs.setRemovedOnPurpose(u"lang_de.sqlite"_s, true); // no change: no write
    EXPECT_EQ(settings.writes, writes);
    packs.setRemovedOnPurpose(u"lang_ar.sqlite"_s, true);
    EXPECT_EQ(settings.values[u"removed_on_purpose"_s], u"lang_ar.sqlite,lang_de.sqlite,lang_fr.sqlite"_s);
    packs.setRemovedOnPurpose(u"lang_de.sqlite"_s, false);
    EXPECT_EQ(settings.values[u"removed_on_purpose"_s], u"lang_ar.sqlite,lang_fr.sqlite"_s);
}
