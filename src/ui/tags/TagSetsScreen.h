#pragma once
// The page for passing tags between readers: choose tags and a tagger name and save them as a
// tag-set file (or get the text on the clipboard when no file can be saved), bring a set in from a
// file or, as its own action, from the clipboard, and keep, merge or remove each received set.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace qf {

class Lifecycle;
class Reading;
class StateServices;
class Tags;

// What the page reads and changes.
struct TagSetsSources
{
    Tags& tags;
    Reading& reading; // the book names are the primary edition's
    const StateServices& texts;
    Lifecycle& lifecycle; // saves the user data before an export
    std::function<QDateTime()> now;
};

// How the page reaches files; an empty function means this copy cannot show that dialog.
struct TagSetFiles
{
    enum class Saved
    {
        Written,
        Cancelled,
        Failed,
    };
    // A picked file: its name and bytes, or nothing when none was chosen; `failed` when the picker
    // or the read failed. Files over `maxBytes` are refused by the picker as failed.
    struct Opened
    {
        std::optional<QString> name;
        QByteArray bytes;
        bool failed = false;
    };
    std::function<void(const QString& name, const QByteArray& bytes, QObject* context, std::function<void(Saved)>)>
        save;
    std::function<void(qint64 maxBytes, QObject* context, std::function<void(Opened)>)> open;
};

// The largest tag-set file read; a larger one is refused unread.
inline constexpr qint64 kTagSetMaxBytes = 8 * 1024 * 1024;

class TagSetsScreen : public QWidget
{
    Q_OBJECT

public:
    TagSetsScreen(TagSetsSources sources, TagSetFiles files, QWidget* parent = nullptr);

    void rebuild();

    // "quillfold-tags-2025-03-01.qftags" for that UTC day.
    static QString exportName(const QDateTime& now);
    // Brings the text in after asking for the set's name (the sender offered); `from` is said when
    // the text did not come from a file.
    void askImport(const QString& text, const QString& from = {});

private:
    void exportChosen();
    void importFile();
    void importClipboard();
    void act(const std::function<void()>& step);
    void askRemove(qsizetype index);
    void say(const QString& message);

    TagSetsSources m_sources;
    TagSetFiles m_files;
    QSet<QString> m_chosen;
    QString m_by;
    QVBoxLayout* m_body;
    QWidget* m_content = nullptr;
};

} // namespace qf
