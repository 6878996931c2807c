/*
 * Turns a note's publishing state into its stored text and back through one table, and answers
 * questions about the state from the value alone. A text the table lacks travels in m_other beside
 * the value Other, so text() gives back exactly what fromText() took.
 */
#include "data/user/NoteStatus.h"

#include <QtGlobal>

namespace qf {

namespace {

struct StatusName
{
    NoteStatus::Value value;
    QLatin1StringView text;
};

// Other has no row here, which is why text() falls through to m_other for it.
constexpr StatusName kStatusNames[] = {
    {NoteStatus::Draft, QLatin1StringView("draft")},     {NoteStatus::Ready, QLatin1StringView("ready")},
    {NoteStatus::Failed, QLatin1StringView("failed")},   {NoteStatus::Refused, QLatin1StringView("refused")},
    {NoteStatus::Sent, QLatin1StringView("sent")},       {NoteStatus::Published, QLatin1StringView("published")},
    {NoteStatus::Removed, QLatin1StringView("removed")},
};

} // namespace

NoteStatus::NoteStatus(Value value) : m_value(value)
{
    Q_ASSERT(value != Other);
}

NoteStatus NoteStatus::fromText(const QString& text)
{
    // The match is exact: "Draft" or an empty text becomes Other.
    for (const StatusName& name : kStatusNames)
        if (text == name.text)
            return NoteStatus(name.value);
    NoteStatus other;
    other.m_value = Other;
    other.m_other = text;
    return other;
}

QString NoteStatus::text() const
{
    for (const StatusName& name : kStatusNames)
        if (name.value == m_value)
            return name.text;
    return m_other;
}

bool NoteStatus::ticked() const
{
    return m_value == Ready || m_value == Failed;
}

bool NoteStatus::tickable() const
{
    return m_value != Sent && m_value != Published && m_value != Other;
}

bool NoteStatus::sentOnce() const
{
    return m_value == Sent || m_value == Published || m_value == Removed;
}

} // namespace qf
