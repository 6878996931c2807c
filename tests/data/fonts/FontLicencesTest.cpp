/*
 * Runs registerFontLicences with a sink that collects each entry and a loader that reads font
 * files from disk, then checks the two entries that arrive, Roboto first and Noto second.
 * notoLicence is called by itself too, with loaders that deliver nothing.
 */
#include "data/fonts/FontLicences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(FontLicences, RobotoAndNotoEntriesWithTheOflText)
{
    std::vector<std::pair<QStringList, QString>> added;
    const LicenceSink sink = [&](const QStringList& packages, const QString& text) {
        added.emplace_back(packages, text);
    };
    registerFontLicences(sink, [](const QString& key) -> std::optional<QByteArray> {
        // The directory part of the key is dropped and its file name looked up in QF_FONTS_DIR, so
        // the fonts/ prefix is checked separately below.
        QFile file(QDir(QStringLiteral(QF_FONTS_DIR)).filePath(QFileInfo(key).fileName()));
        if (!key.startsWith(u"fonts/"_s) || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    });
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].first, QStringList{u"Roboto"_s});
    EXPECT_TRUE(added[0].second.startsWith(u"Roboto (Roboto-Regular.ttf, version 2.137)\n"_s));
    EXPECT_TRUE(added[0].second.contains(u"Apache License, Version 2.0"_s));
    EXPECT_EQ(added[1].first, QStringList{u"Noto fonts"_s});
    const QString header = u"Noto fonts (carried with the app, assets/fonts/)\nEach is licensed under the SIL Open "
                           u"Font License, Version 1.1. The copyright notice of every font file and the full "
                           u"licence text follow."_s;
    EXPECT_TRUE(added[1].second.startsWith(header + u"\n\n"_s));
    EXPECT_TRUE(added[1].second.contains(u"SIL OPEN FONT LICENSE Version 1.1"_s));

    // With no texts the entry shrinks to the header, without the blank line that otherwise follows
    // it.
    EXPECT_EQ(notoLicence([](const QString&) { return std::optional<QByteArray>(); }), header);
    EXPECT_EQ(notoLicence({}), header);
}
