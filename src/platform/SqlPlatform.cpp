#include "platform/SqlPlatform.h"

#include <algorithm>

#include "platform/IoPlatform.h"

namespace qf {

namespace {

bool isCodeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
}

} // namespace

bool isDatasetFileName(const QString& name)
{
    if (name == u"core.sqlite")
        return true;
    const QStringView prefix = u"lang_";
    const QStringView suffix = u".sqlite";
    if (!name.startsWith(prefix) || !name.endsWith(suffix) || name.size() <= prefix.size() + suffix.size())
        return false;
    const QStringView code = QStringView(name).mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (code.size() > 32)
        return false;
    return std::all_of(code.begin(), code.end(), isCodeCharacter);
}

std::unique_ptr<SqlPlatform> createPlatform()
{
    return std::make_unique<IoPlatform>();
}

} // namespace qf
