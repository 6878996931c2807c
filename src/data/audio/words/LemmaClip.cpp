/*
 * Turns an entry number and a voice into the place its clip plays from. The store is asked first,
 * and the site address is built only when it holds nothing. The address builders give an empty
 * string for an empty site or a number that isEntryNumber refuses, and an empty source makes the
 * later play fail with NoSite.
 */
#include "data/audio/words/LemmaClip.h"

#include <exception>

#include <QRegularExpression>

#include "data/audio/words/AudioStore.h"
#include "data/audio/words/ReaderIndex.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kFormat = u"m4a"_s;

std::optional<ClipSource> localOf(AudioStore& store, const QString& set, const QString& id)
{
    try {
        if (const std::optional<LocalClip> clip = store.localClip(set, id, kFormat))
            return ClipSource{true, clip->path};
    } catch (const std::exception&) {
        // A store that cannot answer is treated as holding nothing; the site is tried.
    }
    return std::nullopt;
}

} // namespace

QString clipVoiceName(LemmaClip voice)
{
    switch (voice) {
    case LemmaClip::Strongs:
        return u"strongs"_s;
    case LemmaClip::Modern:
        return u"modern"_s;
    case LemmaClip::Reader:
        return u"reader"_s;
    }
    // Reached only by a value outside the enumerators.
    return u"strongs"_s;
}

bool isEntryNumber(const QString& number)
{
    // Compiled once. "G26" and "H1234a" match; "g26", "G" and "G26ab" do not.
    static const QRegularExpression pattern(u"^[HG][0-9]+[A-Za-z]?$"_s);
    return pattern.match(number).hasMatch();
}

QString lemmaClipUrl(const QString& site, const QString& number, LemmaClip voice)
{
    if (site.isEmpty() || !isEntryNumber(number))
        return {};
    return site + u"/assets/audio/lemma/"_s + clipVoiceName(voice) + u'/' + number + u'.' + kFormat;
}

QString readerFormUrl(const QString& site, const QString& number, const ReaderForm& form)
{
    if (site.isEmpty() || !isEntryNumber(number))
        return {};
    if (form.cit)
        return site + u"/assets/audio/lemma/reader/"_s + number + u'.' + kFormat;
    // For G26 with n 3 the path ends in "reader/forms/G26/3.m4a".
    return site + u"/assets/audio/lemma/reader/forms/"_s + number + u'/' + QString::number(form.n) + u'.' + kFormat;
}

ClipSource chooseClipSource(AudioStore& store, const QString& site, const QString& number, LemmaClip voice)
{
    if (std::optional<ClipSource> local = localOf(store, clipVoiceName(voice), number))
        return *local;
    return ClipSource{false, lemmaClipUrl(site, number, voice)};
}

std::optional<ClipSource> readerFormLocal(AudioStore& store, const QString& number, const ReaderForm& form)
{
    // The dictionary form is stored under the bare entry number, the same id chooseClipSource uses
    // for the Reader voice.
    return localOf(store, u"reader"_s, form.cit ? number : readerFormClipName(number, form.n));
}

} // namespace qf
