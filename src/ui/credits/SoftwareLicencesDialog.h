#pragma once
// The software licences page the toolkit does not give here: the program's name and build, the list
// of what it carries and is built with, and the licence of the one chosen; "About Qt" tells of the
// toolkit itself. Esc and Close close it.

#include <QDialog>
#include <QList>

#include "platform/SoftwareLicences.h"

class QListWidget;
class QPlainTextEdit;

namespace qf {

class SoftwareLicencesDialog : public QDialog
{
    Q_OBJECT

public:
    // `closeText` is the Close button's text in the interface language.
    SoftwareLicencesDialog(const QString& appName, const QString& version, QList<LicenceNotice> licences,
                           const QString& closeText, QWidget* parent = nullptr);

private:
    void showLicence(int row);
    void aboutQt();

    QList<LicenceNotice> m_licences;
    QListWidget* m_list;
    QPlainTextEdit* m_text;
};

} // namespace qf
