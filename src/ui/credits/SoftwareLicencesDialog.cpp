/*
 * Builds a modal window that lists licence notices and shows the text of the chosen one. The
 * list's row number is the index into m_licences, so both must keep the same order. A change of
 * the current row leads to showLicence, and the constructor selects the first row itself to fill
 * the text at the start.
 */
#include "ui/credits/SoftwareLicencesDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/Theme.h"
#include "ui/widgets/controls/ParentFont.h"

using namespace Qt::StringLiterals;

namespace qf {

SoftwareLicencesDialog::SoftwareLicencesDialog(const QString& appName, const QString& version,
                                               QList<LicenceNotice> licences, const QString& closeText, QWidget* parent)
    : QDialog(parent), m_licences(std::move(licences))
{
    setObjectName(u"software-licences"_s);
    // The dialog deletes itself when it closes, so it must be created with new, and a caller must
    // not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(appName);
    auto* layout = new QVBoxLayout(this);

    auto* name = new QLabel(appName, this);
    name->setObjectName(u"software-licences-name"_s);
    name->setTextFormat(Qt::PlainText);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    followParentFont(name, 1.2);
    layout->addWidget(name);
    auto* build = new QLabel(version, this);
    build->setObjectName(u"software-licences-version"_s);
    build->setTextFormat(Qt::PlainText);
    layout->addWidget(build);
    layout->addSpacing(spacing::small);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"software-licences-list"_s);
    for (const LicenceNotice& notice : std::as_const(m_licences))
        m_list->addItem(notice.packages.join(u", "_s));
    // Caps the list at about five rows and leaves the remaining height to the text: rows of 20 and
    // a frame of 1 give 102 plus the small spacing.
    m_list->setMaximumHeight(m_list->sizeHintForRow(0) * 5 + 2 * m_list->frameWidth() + spacing::small);
    layout->addWidget(m_list);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(u"software-licences-text"_s);
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* aboutQt = buttons->addButton(u"About Qt"_s, QDialogButtonBox::ActionRole);
    aboutQt->setObjectName(u"software-licences-about-qt"_s);
    // The reject role makes the button box emit rejected, which ends in the same reject() that Esc
    // calls.
    QPushButton* close = buttons->addButton(closeText, QDialogButtonBox::RejectRole);
    close->setObjectName(u"software-licences-close"_s);
    connect(aboutQt, &QPushButton::clicked, this, &SoftwareLicencesDialog::aboutQt);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Connected before the first row is selected; the other way round, the text would stay empty
    // until the user chose a different row.
    connect(m_list, &QListWidget::currentRowChanged, this, &SoftwareLicencesDialog::showLicence);
    if (!m_licences.isEmpty())
        m_list->setCurrentRow(0);
    // Takes 640 by 560 at most, and less when the parent's window is small, so that the dialog
    // stays within it. Without a parent Qt chooses the size.
    if (parent)
        resize(qMin(640, parent->window()->width() - spacing::start),
               qMin(560, parent->window()->height() - spacing::start));
}

// Qt reports row -1 when nothing is current; that, like a row past the end, clears the text.
void SoftwareLicencesDialog::showLicence(int row)
{
    m_text->setPlainText(row >= 0 && row < m_licences.size() ? m_licences[row].text : QString());
}

void SoftwareLicencesDialog::aboutQt()
{
    // Qt's own about box runs a nested event loop on this platform; this one opens like any dialog.
    auto* box = new QMessageBox(QMessageBox::NoIcon, u"About Qt"_s,
                                u"This program uses Qt version %1.\n\n"
                                u"Qt is a C++ toolkit for cross-platform application development. It is available "
                                u"under commercial and open source licences; this program uses it under the GNU "
                                u"Lesser General Public License, version 3.\n\n"
                                u"Qt is a product of The Qt Company Ltd. See https://www.qt.io/ for more."_s.arg(
                                    QString::fromLatin1(qVersion())),
                                QMessageBox::Ok, this);
    box->setObjectName(u"about-qt"_s);
    box->setTextFormat(Qt::PlainText);
    // open() returns at once and the box lives on after this method, so it has to delete itself;
    // otherwise each click would leave another box behind until the dialog goes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace qf
