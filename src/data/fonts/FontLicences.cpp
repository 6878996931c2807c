/*
 * Builds the notice texts of the two carried font families and passes them to the caller's sink.
 * The Roboto notice is fixed text, while the Noto text is put together on each call from a fixed
 * header and whatever the reader returns.
 */
#include "data/fonts/FontLicences.h"

namespace qf {

QString robotoNotice()
{
    return QStringLiteral("Roboto (Roboto-Regular.ttf, version 2.137)\n"
                          "Copyright 2011 Google Inc. All Rights Reserved.\n"
                          "Roboto is a trademark of Google.\n"
                          "Licensed under the Apache License, Version 2.0: http://www.apache.org/licenses/LICENSE-2.0");
}

QString notoLicence(const AssetReader& readAsset)
{
    QString text = QStringLiteral(
        "Noto fonts (carried with the app, assets/fonts/)\n"
        "Each is licensed under the SIL Open Font License, Version 1.1. The copyright notice of every font file "
        "and the full licence text follow.");
    try {
        // An unset reader counts as a file that did not load.
        const std::optional<QByteArray> ofl = readAsset ? readAsset(QStringLiteral("fonts/OFL.txt")) : std::nullopt;
        if (ofl && !ofl->isEmpty())
            text += QStringLiteral("\n\n") + QString::fromUtf8(*ofl);
    } catch (...) {
        // Without the licence file the header alone is shown.
    }
    return text;
}

void registerFontLicences(const LicenceSink& add, const AssetReader& readAsset)
{
    // Calling an unset std::function would throw, so without a sink nothing is built or read.
    if (!add)
        return;
    add({QStringLiteral("Roboto")}, robotoNotice());
    add({QStringLiteral("Noto fonts")}, notoLicence(readAsset));
}

} // namespace qf
