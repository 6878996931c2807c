#pragma once
// Saving the reader's data to a file and bringing a saved file in, from the settings' backup rows.
// Both wait for the file picker and say how it went in the messenger of the asking page, only while
// that page still exists. A failed save keeps the data where it was and offers to copy it instead;
// a file that cannot be read is said to be so, with taking the copied text as its own, asked step.

#include <functional>

#include <QDateTime>
#include <QString>

class QWidget;

namespace qf {

class FilePicker;
class StateServices;
class UserData;

// What saving and bringing in use.
struct BackupSources
{
    UserData& userData;
    const StateServices& texts;
    std::function<QDateTime()> now;
};

// "quillfold-" + the UTC date of `now` as YYYY-MM-DD + ".qfbackup".
QString backupFileName(const QDateTime& now);

// The largest file brought in: what the backup reader takes (larger ones are refused unread).
qint64 backupFileCap();

// Saves the user database, then offers its backup under the suggested name.
void saveBackupFile(QWidget* context, const BackupSources& sources, FilePicker& picker);
// Picks a file and brings it in (bringInText).
void bringInFile(QWidget* context, const BackupSources& sources, FilePicker& picker);
// Merges a backup text into the user data and settles the rest of the program after it; gives the
// message to show: the count brought in (with the old notes' line), the failure to read it (nothing
// changed then), or the count with the later failure said apart.
QString bringInText(const BackupSources& sources, const QString& text);

} // namespace qf
