/*
 * Registers a collector that yields two licence entries, Roboto's fixed notice and the Noto header
 * followed by the licence text read from the assets. The asset is read when the collector runs.
 */
#include "data/FontLicences.h"

#include "platform/LicenceRegistry.h"

namespace qf {

namespace {

const QString kRobotoNotice =
    QStringLiteral("Roboto (Roboto-Regular.ttf, version 2.137)\n"
                   "Copyright 2011 Google Inc. All Rights Reserved.\n"
                   "Roboto is a trademark of Google.\n"
                   "Licensed under the Apache License, Version 2.0: http://www.apache.org/licenses/LICENSE-2.0");

const QString kNotoHeader = QStringLiteral(
    "Noto fonts (carried with the app, assets/fonts/)\n"
    "Each is licensed under the SIL Open Font License, Version 1.1. The copyright notice of every font file "
    "and the full licence text follow.");

} // namespace

void registerFontLicences(LicenceRegistry& registry, AssetReader readAsset)
{
    // The lambda owns the reader, so it stays usable after this function has returned.
    registry.addCollector(QStringLiteral("fonts"), [readAsset = std::move(readAsset)] {
        QString noto = kNotoHeader;
        // An empty reader, a missing or empty file and an exception all end the same way: the Noto
        // entry is still listed, with its header alone.
        try {
            const std::optional<QByteArray> ofl =
                readAsset ? readAsset(QStringLiteral("assets/fonts/OFL.txt")) : std::nullopt;
            if (ofl && !ofl->isEmpty())
                noto += QStringLiteral("\n\n") + QString::fromUtf8(*ofl);
        } catch (...) {
        }
        return std::vector<LicenceEntry>{{QStringLiteral("Roboto"), kRobotoNotice},
                                         {QStringLiteral("Noto fonts"), noto}};
    });
}

} // namespace qf
