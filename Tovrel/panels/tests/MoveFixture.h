#pragma once
// The main window of the file operation tests with files and folders shown in every panel,
// for the moves, the copies, the shortcuts and the moves into another project.

#include "Tovrel/panels/tests/FileOpFixture.h"

#include <QByteArray>
#include <QString>

class MoveFixture : public FileOpFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static QByteArray bytes(const QString &relative);
    static bool exists(const QString &relative);
    // Every scripted answer was taken and no box came unasked.
    static void expectNoStrayBoxes();
};
