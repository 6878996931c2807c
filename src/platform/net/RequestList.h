#pragma once
// The in-memory account of every network request the program made or refused since it started, so
// the user can see what it sent and received. Process-wide, on the interface thread; never stored.
// At most 300 lines are kept, oldest first.

#include <memory>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace qf {

struct RequestLine
{
    QDateTime time; // UTC, when the line was added
    QString method;
    QString url; // the full address as sent
    bool refused = false;
    std::optional<int> status;           // nothing until answered; 0 when no answer came
    std::optional<qint64> contentLength; // the announced length, when the answer had one

    bool operator==(const RequestLine&) const = default;
};

// A text key of the request sentences and its {name} argument (empty unless the key takes one).
struct RequestSentence
{
    QString key;
    QString name;

    bool operator==(const RequestSentence&) const = default;
};

class RequestList : public QObject
{
    Q_OBJECT

public:
    static constexpr int kCap = 300;

    // The process-wide list.
    static RequestList& instance();

    // Adds a line (now, not refused, no status); the returned handle stays valid for answered() even
    // after the line falls out of the list. Emits changed().
    std::shared_ptr<RequestLine> sent(const QString& method, const QString& url);
    // The same with refused set; such a line never gets a status. Emits changed().
    std::shared_ptr<RequestLine> refused(const QString& method, const QString& url);
    // Sets status and length in place. Emits changed().
    void answered(const std::shared_ptr<RequestLine>& line, int status, std::optional<qint64> contentLength);

    // A copy of the lines, oldest first.
    QList<RequestLine> lines() const;
    // Removes every line. Emits changed().
    void clear();
    // 0 at start, raised by one on every change; only compared by watchers.
    int changeCount() const { return m_changes; }

    // Tests only: empties the list and sets the change count back to 0.
    void resetForTests();

Q_SIGNALS:
    void changed(int changeCount);

private:
    RequestList() = default;
    std::shared_ptr<RequestLine> add(const QString& method, const QString& url, bool refused);
    void bump();

    QList<std::shared_ptr<RequestLine>> m_lines;
    int m_changes = 0;
};

// method + " " + url + "  " + outcome [+ "  " + size] + "  " + "yyyy-MM-dd hh:mm:ssZ".
QString requestTechLine(const RequestLine& line);
// "1023 B", "2 KB" (rounded, halves away from zero), "1.0 MB".
QString sizeLabel(qint64 bytes);
// The sentence of a line: "app.req_refused", "app.req_download" with the file name, ...
RequestSentence requestSentenceKey(const RequestLine& line);

} // namespace qf
