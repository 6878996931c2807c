/*
 * Sets one application font for tests; a QApplication must exist before the call.
 */
#include "ui/widgets/ReaderFont.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

namespace qf::test {

QFont useReaderFont()
{
    // The static is filled on the first call, so the file is registered once.
    static const QString family = [] {
        const QString path = QStringLiteral("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf");
        const int id = QFile::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        // A missing or unusable file falls back to a generic family.
        return families.isEmpty() ? QStringLiteral("Sans Serif") : families.first();
    }();
    QFont font(family);
    font.setPointSizeF(10.5);
    QApplication::setFont(font);
    return font;
}

} // namespace qf::test
