#pragma once
// The few icons of the comments, messages and signature-ID pages, drawn like every other icon.

#include <QColor>
#include <QIcon>

namespace qf {

enum class CommunityIcon
{
    Add,          // a plus
    SignIn,       // an arrow into a door
    Person,       // outlined person: another reader
    PersonFilled, // filled person: the user
    EditNote,     // a page with a pencil
};

QIcon communityIcon(CommunityIcon icon, const QColor& color, int size = 24);

} // namespace qf
