/*
 * Makes the favourite, tag, copy and share buttons for verses picked in the search, and does their
 * work. Each click asks `chosen` for the current picks and turns them into spans; spansLabel names
 * the spans, and pickedCopyText makes the text for copying and sharing. Starring goes through
 * toggleStar, which reports its outcome as a short message; tagging opens a sheet through the
 * openers.
 */
#include "ui/search/PickActions.h"

#include <QPointer>
#include <QPushButton>

#include "data/quote/CopyFormat.h"
#include "data/quote/QuoteDepths.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/QuoteInput.h"
#include "state/settings/Settings.h"
#include "ui/reader/quote/QuoteActions.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/openers/Openers.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

constexpr int kSayMs = 3000;

// Without a messenger for the widget the message is dropped.
void say(QWidget* context, const QString& text)
{
    if (Messenger* messenger = Messenger::of(context))
        messenger->say(text, kSayMs);
}

QPushButton* actionButton(QWidget* parent, const QString& key, const QString& text, bool enabled)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setFlat(true);
    button->setEnabled(enabled);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Each span drops what it shares with the end of the one before. If the edition's label for the
// first is "John 3:16", then 3:18-20 and 4:1 after it give "John 3:16, 18-20; 4:1". Without an
// edition the reference's own toString is used; no spans give an empty label.
QString spansLabel(LangDb* edition, const QList<Span>& spans)
{
    QStringList parts;
    const Span* last = nullptr;
    for (const Span& span : spans) {
        QString from;
        // The comparison is with the previous span's end, not its start: after 3:36-4:2, verse 4:5
        // is written as just "5".
        if (last && last->to.book == span.from.book && last->to.chapter == span.from.chapter)
            from = QString::number(span.from.verse);
        else if (last && last->to.book == span.from.book)
            from = QString::number(span.from.chapter) + u':' + QString::number(span.from.verse);
        else
            from = edition ? edition->labels().refLabel(span.from) : span.from.toString();
        if (span.to != span.from) {
            from += u'-';
            from += span.to.chapter == span.from.chapter
                        ? QString::number(span.to.verse)
                        : QString::number(span.to.chapter) + u':' + QString::number(span.to.verse);
        }
        // A comma joins spans within a chapter, a semicolon marks a new chapter or book.
        const bool newBook = last && last->to.book != span.from.book;
        const bool newChapter = last && !newBook && last->to.chapter != span.from.chapter;
        if (parts.isEmpty())
            parts.append(from);
        else
            parts.last() += (newBook || newChapter ? u"; "_s : u", "_s) + from;
        last = &span;
    }
    return parts.join(QString());
}

// Each pick is formatted in its own edition, and a blank line separates the results. A pick whose
// edition is not available, whose quote is blank or whose formatting throws is left out while the
// others still go through, so the result can be empty.
QString pickedCopyText(const PickSources& sources, const QList<SearchPick::Picked>& picks)
{
    QuoteDepths depths;
    QStringList texts;
    for (const SearchPick::Picked& picked : picks) {
        LangDb* db = sources.databases.lang(picked.lang);
        if (!db)
            continue;
        try {
            const QString text =
                formatQuote(sources.settings,
                            {quoteLangOf(sources.settings, sources.fields.charForms, *db, {picked.unit}, &depths)})
                    .text.trimmed();
            if (!text.isEmpty())
                texts.append(text);
        } catch (const QfError& error) {
            reportException(error, u"picked copy"_s);
        }
    }
    return texts.join(u"\n\n"_s);
}

void toggleStar(QWidget* context, const PickSources& sources, const QList<Span>& spans, const QString& label)
{
    // A closed store or an empty selection ends here without a message.
    if (!sources.tags.open() || spans.isEmpty())
        return;
    try {
        // `starred` is the state before the toggle, the opposite of what the store returns: true
        // from the store gives the "starred" message. No value counts as true, so it gives that
        // message too.
        const bool starred = !sources.tags.toggleStar(spans).value_or(true);
        say(context, sources.texts.t(starred ? u"app.range_unstarred"_s : u"app.range_starred"_s,
                                     TextParams{{u"ref"_s, label}}));
    } catch (const QfError& error) {
        // The store refused and rolled back: say so rather than leave the reader thinking it is done.
        reportException(error, u"search favourite"_s);
        say(context, sources.texts.t(u"app.star_failed"_s));
    }
}

// The buttons come back in display order, named by the prefix: "pick" would give "pick-favorite",
// "pick-tag" and so on. `enabled` only sets how they start. The connections have `parent` as their
// receiver and so end with it.
QList<QWidget*> versePickActions(QWidget* parent, const PickSources& sources, std::function<LangDb*()> main,
                                 bool enabled, PickedVerses chosen, const QString& prefix)
{
    QPointer<QWidget> context(parent);
    // The edition is asked for at each click, so the label follows a change of edition made after
    // the buttons were built. Both an empty `main` and a null edition are allowed.
    auto label = [main](const QList<Span>& spans) { return spansLabel(main ? main() : nullptr, spans); };
    auto* favorite = actionButton(parent, prefix + u"-favorite"_s, sources.texts.t(u"app.select_favorite"_s), enabled);
    // The handlers capture by value, so they hold their own copies of `sources`, `chosen` and
    // `label` and do not depend on this function's arguments after it returns.
    QObject::connect(favorite, &QPushButton::clicked, parent, [=] {
        const QList<Span> spans = pickedSpans(chosen());
        toggleStar(context, sources, spans, label(spans));
    });
    auto* tag = actionButton(parent, prefix + u"-tag"_s, sources.texts.t(u"app.select_tag"_s), enabled);
    QObject::connect(tag, &QPushButton::clicked, parent, [=] {
        const QList<Span> spans = pickedSpans(chosen());
        // With nothing picked no sheet opens; the favourite button leaves the same check to
        // toggleStar.
        if (!spans.isEmpty())
            sources.openers.showSpanTagSheet(context, spans, label(spans));
    });
    auto* copy = actionButton(parent, prefix + u"-copy"_s, sources.texts.t(u"app.copy"_s), enabled);
    QObject::connect(copy, &QPushButton::clicked, parent, [=] {
        // The picks are read once per click, so that the text and its label describe the same
        // selection.
        const QList<SearchPick::Picked> picks = chosen();
        copyQuote(context, sources.texts, pickedCopyText(sources, picks), label(pickedSpans(picks)));
    });
    auto* share = actionButton(parent, prefix + u"-share"_s, sources.texts.t(u"app.share"_s), enabled);
    QObject::connect(share, &QPushButton::clicked, parent, [=] {
        const QList<SearchPick::Picked> picks = chosen();
        shareQuote(context, sources.texts, pickedCopyText(sources, picks), label(pickedSpans(picks)));
    });
    return {favorite, tag, copy, share};
}

} // namespace qf
