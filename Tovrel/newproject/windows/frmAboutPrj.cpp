/*
 * Shows the comments of one project or object for editing and writes them back on OK. The type
 * decides the way in both directions: a package keeps them in its header, for other types
 * ProjectInfo reads and stores them. The constructor reads, store() writes, and the outcome of
 * that write becomes OKFlag, so a write that reports false answers the same as closing without
 * saving.
 */
#include "Tovrel/newproject/windows/frmAboutPrj.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Twips.h"
#include "Tovrel/newproject/ProjectInfo.h"
#include "Tovrel/projects/PackageFile.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace NewProject {

frmAboutPrj::frmAboutPrj(const QString &fPath, int typeObject, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_path(fPath), m_type(typeObject)
{
    setObjectName(QStringLiteral("frmAboutPrj"));
    setWindowTitle(QStringLiteral("О проекте"));
    setModal(true);
    m_text = new QPlainTextEdit(this);
    // Tab moves to the buttons; the comments take no tab characters.
    m_text->setTabChangesFocus(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Закрыть"), this);
    m_cancel->setToolTip(QStringLiteral("Закрыть без сохранения изменений"));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // Runs before accept(), so m_stored is settled when exec() returns.
        store();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    resize(Forms::Twips::toPixelsX(5400), Forms::Twips::toPixelsY(3600));

    QString text;
    if (m_type == ProjectInfo::Package) {
        int headerLength = 0;
        // Fills m_packageName besides the text; store() passes that name back, and so depends on
        // this read.
        Pkg::ReadPackageHeader(m_path, m_packageName, text, headerLength);
    } else {
        text = ProjectInfo::readComments(m_path, m_type);
    }
    m_text->setPlainText(text);
}

void frmAboutPrj::store()
{
    // The whole text is written, whether it was edited or not.
    const QString text = m_text->toPlainText();
    if (m_type == ProjectInfo::Package) {
        QString inPlace;
        m_stored = Pkg::WritePackageHeader(m_packageName, m_path, true, inPlace, text);
    }
    else
        m_stored = ProjectInfo::storeComments(m_path, m_type, text);
}

void frmAboutPrj::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmAboutPrj"), [](const QVariantMap &a) {
        // A missing "typeObject" reads as 0.
        frmAboutPrj window(a.value(QStringLiteral("fPath")).toString(), a.value(QStringLiteral("typeObject")).toInt(),
                           QApplication::activeWindow());
        window.exec();
        return window.answer();
    });
}

} // namespace NewProject
