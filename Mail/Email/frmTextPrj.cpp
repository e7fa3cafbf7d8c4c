/*
 * Stores the Perivo reference and both page pointers; showLetter has an empty body and ignores its
 * argument.
 */
#include "Mail/Email/frmTextPrj.h"

namespace Email {

LetterProjects::LetterProjects(Perivo &perivo, QWidget *prjPage, QWidget *packPage, QObject *parent)
    : QObject(parent), m_perivo(perivo), m_prjPage(prjPage), m_packPage(packPage)
{
}

LetterProjects::~LetterProjects() = default;

void LetterProjects::showLetter(qint32)
{
}

} // namespace Email
