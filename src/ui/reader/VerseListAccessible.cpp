/*
 * Answers a screen reader's questions about a PositionedList from the rows laid out at the moment
 * of the call. The factory gives Qt a VerseListAccessible for the list, which makes a SpokenVerse
 * for a key when a child is first asked for and keeps its registered id in m_children. Both
 * classes go through shownParts, so a child's index is its place among the shown keys and shifts
 * as the list scrolls, while its key stays the same.
 */
#include "ui/reader/VerseListAccessible.h"

#include <QPointer>

#include "ui/reader/ListRow.h"
#include "ui/reader/PositionedList.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The shown parts of the list by key, with their boxes in viewport coordinates.
QList<ListRow::SpokenPart> shownParts(const PositionedList* list)
{
    QList<ListRow::SpokenPart> parts;
    if (!list)
        return parts;
    for (const ItemPosition& position : list->positions()) {
        ListRow* row = list->rowAt(position.index);
        if (!row)
            continue;
        // A part's box is relative to its row, so the row's corner is added: a box at y 30 in a
        // row starting at y -100 lands at -70. The loop works on copies, which leaves the row's
        // own parts unmoved.
        const QPoint at = list->itemRect(position.index).topLeft();
        for (ListRow::SpokenPart part : row->spokenParts()) {
            part.box.translate(at);
            parts.append(part);
        }
    }
    return parts;
}

// One verse or paragraph: found again by its key at every question, so it never outlives its row.
class SpokenVerse : public QAccessibleInterface
{
public:
    SpokenVerse(PositionedList* list, QString key) : m_list(list), m_key(std::move(key)) {}

    bool isValid() const override { return find().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override
    {
        const auto part = find();
        return part && kind == QAccessible::Name ? part->label : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const auto part = find();
        if (!part || !m_list)
            return {};
        // Only the corner is mapped to the screen; the size is the same in both systems.
        return QRect(m_list->viewport()->mapToGlobal(part->box.topLeft()), part->box.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !find();
        return state;
    }
    const QString& key() const { return m_key; }

private:
    // The first shown part with the key wins. A deleted list clears m_list, shownParts then gives
    // nothing, and the interface answers as invalid instead of reaching into a dead widget.
    std::optional<ListRow::SpokenPart> find() const
    {
        for (const ListRow::SpokenPart& part : shownParts(m_list))
            if (part.key == m_key)
                return part;
        return std::nullopt;
    }

    QPointer<PositionedList> m_list;
    QString m_key;
};

// Qt calls this with the class names of an object from the most derived upwards, and null lets it
// go on to the next name or factory.
QAccessibleInterface* listFactory(const QString& className, QObject* object)
{
    if (className == u"qf::PositionedList"_s)
        if (auto* list = qobject_cast<PositionedList*>(object))
            return new VerseListAccessible(list);
    return nullptr;
}

} // namespace

VerseListAccessible::VerseListAccessible(PositionedList* list) : QAccessibleWidget(list, QAccessible::List) {}

VerseListAccessible::~VerseListAccessible()
{
    // Registered interfaces belong to Qt's accessibility cache, and no QObject stands behind
    // these, so their ids must be given back here.
    for (QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

void VerseListAccessible::install()
{
    // The static is initialised once, so a second call does not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(listFactory);
        return true;
    }();
    (void)installed;
}

QStringList VerseListAccessible::shownKeys() const
{
    QStringList keys;
    for (const ListRow::SpokenPart& part : shownParts(qobject_cast<PositionedList*>(widget())))
        keys.append(part.key);
    return keys;
}

int VerseListAccessible::childCount() const
{
    return int(shownKeys().size());
}

QAccessibleInterface* VerseListAccessible::child(int index) const
{
    const QStringList keys = shownKeys();
    if (index < 0 || index >= keys.size())
        return nullptr;
    const QString& key = keys.at(index);
    // Reusing the interface by key gives a verse the same identity wherever it now stands in the
    // list.
    if (const auto found = m_children.constFind(key); found != m_children.cend())
        return QAccessible::accessibleInterface(*found);
    // Forget the verses scrolled away before keeping more.
    if (m_children.size() > 400) {
        // With 401 kept and 10 shown, at most 9 survive, as the wanted key is not among the kept
        // ones. That key refers into the local list, so erasing here leaves it valid.
        for (auto it = m_children.begin(); it != m_children.end();) {
            if (keys.contains(it.key())) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(*it);
            it = m_children.erase(it);
        }
    }
    auto* verse = new SpokenVerse(qobject_cast<PositionedList*>(widget()), key);
    m_children.insert(key, QAccessible::registerAccessibleInterface(verse));
    return verse;
}

int VerseListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* verse = dynamic_cast<const SpokenVerse*>(child);
    // A verse that is no longer shown gives -1 too, from indexOf.
    return verse ? int(shownKeys().indexOf(verse->key())) : -1;
}

QAccessibleInterface* VerseListAccessible::childAt(int x, int y) const
{
    // The point is in screen coordinates, as rect() is. Where boxes overlap, the earlier verse in
    // list order is returned.
    for (int i = 0; i < childCount(); ++i)
        if (QAccessibleInterface* verse = child(i); verse && verse->rect().contains(x, y))
            return verse;
    return nullptr;
}

} // namespace qf
