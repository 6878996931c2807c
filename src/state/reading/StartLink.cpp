/*
 * Picks the location fragment out of the program's arguments and tells whether it is a link.
 */
#include "state/reading/StartLink.h"

using namespace Qt::StringLiterals;

namespace qf {

QString startFragment(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const qsizetype hash = argument.indexOf(u'#');
        // The "#" is looked for first, so "x#qf:y" gives "qf:y", not the whole argument.
        if (hash >= 0)
            return argument.mid(hash + 1);
        if (argument.startsWith(u"qf:"_s))
            return argument;
    }
    return {};
}

bool isLinkStart(const QString& fragment)
{
    return fragment.startsWith(u"qf:"_s);
}

} // namespace qf
