#pragma once
// Stands in for a page whose screen is not built yet and says so plainly.

#include <QWidget>

#include "ui/shell/AppScope.h"

class QLabel;

namespace qf {

class NotBuiltPage : public QWidget, public Rebuildable
{
    Q_OBJECT

public:
    // `titleKey` names the page ("app.history"); the key of the page is "not-built".
    explicit NotBuiltPage(QString titleKey, QWidget* parent = nullptr);

    void rebuild() override;

private:
    QString m_titleKey;
    QLabel* m_title;
    QLabel* m_line;
};

} // namespace qf
