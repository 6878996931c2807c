/*
 * Builds the library licence notices from text held in the code, so no file is read and no failure
 * is reported. softwareLicences() pairs a package label with a licence text for each library, and
 * two of the texts come from one template, bsdTwoClause(). Qt, SQLite, zlib and Botan are asked
 * for their version at run time, so those labels follow the library in use rather than the headers
 * compiled against. The list is made anew on each call and returned by value, with nothing cached
 * between calls.
 */
#include "platform/SoftwareLicences.h"

#include <QtGlobal>

#include <botan/version.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString bsdTwoClause(const QString& copyright)
{
    // Adjacent literals are joined before _s applies, so the suffix on the last piece makes one
    // QString of the whole text. Each piece must carry its own trailing space or line breaks, or
    // words would run together where two pieces meet.
    return copyright +
           u"\n\nRedistribution and use in source and binary forms, with or without modification, are permitted "
           u"provided that the following conditions are met:\n\n"
           u"1. Redistributions of source code must retain the above copyright notice, this list of conditions "
           u"and the following disclaimer.\n\n"
           u"2. Redistributions in binary form must reproduce the above copyright notice, this list of conditions "
           u"and the following disclaimer in the documentation and/or other materials provided with the "
           u"distribution.\n\n"
           u"THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\" AND ANY EXPRESS OR "
           u"IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND "
           u"FITNESS FOR A PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER OR "
           u"CONTRIBUTORS BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL "
           u"DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, "
           u"DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER "
           u"IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT "
           u"OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE."_s;
}

} // namespace

// Needs no setup and gives the notices in the order written here. Nothing detects the linked
// libraries, so adding or dropping one means editing this list by hand.
QList<LicenceNotice> softwareLicences()
{
    // This library is header-only, so its version comes from compile-time macros. Each arg() fills
    // the lowest-numbered marker left: macros of 1, 2 and 3 would give "JSON for Modern C++
    // 1.2.3".
    const QString json = u"JSON for Modern C++ %1.%2.%3"_s.arg(NLOHMANN_JSON_VERSION_MAJOR)
                             .arg(NLOHMANN_JSON_VERSION_MINOR)
                             .arg(NLOHMANN_JSON_VERSION_PATCH);
    // Each entry fills a LicenceNotice in field order: the inner braces make the packages list,
    // here with a single label, and the string after them is the text. QtKeychain is labelled
    // without a version.
    return {
        {{u"Qt "_s + QString::fromLatin1(qVersion())},
         u"The Qt Toolkit is Copyright (C) The Qt Company Ltd. and other contributors.\n\n"
         u"This program uses Qt under the GNU Lesser General Public License, version 3 (LGPL-3.0), as published by "
         u"the Free Software Foundation: https://www.gnu.org/licenses/lgpl-3.0.html\n"
         u"Qt is linked dynamically; its source code is available from https://download.qt.io/ and its licensing is "
         u"described at https://www.qt.io/licensing/."_s},
        {{u"SQLite "_s + QString::fromLatin1(sqlite3_libversion())},
         u"The author disclaims copyright to this source code. In place of a legal notice, here is a blessing:\n\n"
         u"May you do good and not evil.\nMay you find forgiveness for yourself and forgive others.\n"
         u"May you share freely, never taking more than you give.\n\n"
         u"SQLite is in the public domain: https://www.sqlite.org/copyright.html"_s},
        {{u"zlib "_s + QString::fromLatin1(zlibVersion())},
         u"Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler\n\n"
         u"This software is provided 'as-is', without any express or implied warranty. In no event will the "
         u"authors be held liable for any damages arising from the use of this software.\n\n"
         u"Permission is granted to anyone to use this software for any purpose, including commercial "
         u"applications, and to alter it and redistribute it freely, subject to the following restrictions:\n\n"
         u"1. The origin of this software must not be misrepresented; you must not claim that you wrote the "
         u"original software. If you use this software in a product, an acknowledgment in the product "
         u"documentation would be appreciated but is not required.\n"
         u"2. Altered source versions must be plainly marked as such, and must not be misrepresented as being the "
         u"original software.\n"
         u"3. This notice may not be removed or altered from any source distribution."_s},
        {{u"Botan "_s + QString::fromLatin1(Botan::short_version_cstr())},
         bsdTwoClause(u"Copyright (C) 1999-2022 The Botan Authors. All rights reserved."_s)},
        {{json},
         u"Copyright (c) 2013-2022 Niels Lohmann\n\n"
         u"Permission is hereby granted, free of charge, to any person obtaining a copy of this software and "
         u"associated documentation files (the \"Software\"), to deal in the Software without restriction, "
         u"including without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense, "
         u"and/or sell copies of the Software, and to permit persons to whom the Software is furnished to do so, "
         u"subject to the following conditions:\n\n"
         u"The above copyright notice and this permission notice shall be included in all copies or substantial "
         u"portions of the Software.\n\n"
         u"THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT NOT "
         u"LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN "
         u"NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, "
         u"WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE "
         u"SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE."_s},
        {{u"QtKeychain"_s}, bsdTwoClause(u"Copyright (C) 2011-2015 Frank Osterfeld <frank.osterfeld@gmail.com>"_s)},
    };
}

} // namespace qf
