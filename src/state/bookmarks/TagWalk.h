#pragma once
// A running walk through the verses of a tag, as the tag walk bar shows it.

#include <QList>
#include <QString>

#include "data/user/UserRecords.h"

namespace qf {

struct TagWalk
{
    QString name;     // empty when the tag is gone
    qint64 color = 0; // 0xAARRGGBB; 0 when the tag is gone
    bool builtin = false;
    QList<TaggedVerse> rows; // the tag's verse entries in the tag's order
    int nonVerse = 0;        // entries of other kinds, left out of the walk
    int pos = 0;             // index in rows of the verse shown
    int skipped = 0;         // verses the last move passed over because the edition lacks them
    bool fresh = true;       // until the first step

    friend bool operator==(const TagWalk&, const TagWalk&) = default;
};

} // namespace qf
