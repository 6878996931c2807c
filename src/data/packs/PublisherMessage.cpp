/*
 * Holds the fixed descriptor of the one set that has a spoken message.
 */
#include "data/packs/PublisherMessage.h"

using namespace Qt::StringLiterals;

namespace qf {

QString PublisherMessage::fileName() const
{
    // Without a slash lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

std::optional<PublisherMessage> publisherMessageOf(const QString& set)
{
    if (set != u"kjv"_s)
        return std::nullopt;
    return PublisherMessage{u"/assets/audio/reader/kjv/raw/_asi_copyright_message.mp3"_s, 169067, {}, 41.979};
}

} // namespace qf
