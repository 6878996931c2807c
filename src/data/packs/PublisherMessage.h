#pragma once
// The spoken publisher's message that belongs to a recorded reading set; the reading-audio store
// downloads it with each book and checks it against this descriptor.

#include <optional>

#include <QString>

namespace qf {

struct PublisherMessage
{
    QString path;     // on the audio site
    qint64 bytes = 0; // the file's exact size
    QString sha256;   // 64 lower-case hex digits; empty while the served file's digest is not pinned
    double seconds = 0;

    // The part of the path after its last "/": the name the file is kept under.
    QString fileName() const;

    bool operator==(const PublisherMessage&) const = default;
};

// The message of the King James set "kjv" (exact, case-sensitive); nothing for every other set.
std::optional<PublisherMessage> publisherMessageOf(const QString& set);

} // namespace qf
