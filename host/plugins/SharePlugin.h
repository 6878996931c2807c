#pragma once
// Sharing text on "quillfold/share", the desktop's way: a small menu at the pointer with Copy, a new
// mail holding the text (a "mailto:" address through the link opener) and saving it as a text file
// (through the file picker). Method: share {text, subject, labels: {copy, mail, save}} -> "copy"
// (the caller copies, with its own message), "shared" (the mail opened or the file was saved) or
// "dismissed" (the menu or the picker was closed); a failure when the mail or the file could not
// be made.

#include <QString>

namespace qf::engine {
class PluginRegistrar;
}

namespace qf::host {

class SharePlugin
{
public:
    static void registerWith(const engine::PluginRegistrar& registrar);
};

// A new mail's address holding the subject and the text, every character escaped so that nothing
// in the text can add recipients or headers; line ends as the mail format writes them.
QString mailAddressFor(const QString& subject, const QString& text);
// A plain file name for the subject ("John 3:16" -> "John 3-16.txt"); "Quillfold.txt" for none.
QString textFileNameFor(const QString& subject);

} // namespace qf::host
