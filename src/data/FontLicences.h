#pragma once
// The licences of the carried fonts (Roboto under Apache 2.0, Noto under the SIL Open Font
// License), registered with the licence registry for the credits page.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

namespace qf {

class LicenceRegistry;

// Reads an asset by its path ("assets/fonts/OFL.txt"); nothing when it cannot be loaded.
using AssetReader = std::function<std::optional<QByteArray>(const QString& path)>;

// Adds the fonts' licence collector once; later calls add nothing. The collector yields "Roboto"
// with the font's notice and "Noto fonts" with its header and, when it loads, the OFL text.
void registerFontLicences(LicenceRegistry& registry, AssetReader readAsset);

} // namespace qf
