/*
 * Drives the archive name window without showing it: values go in through load, the controls are
 * worked as a user would, and the result comes back through answer. The checks cover the OK and
 * Cancel paths and the window frame.
 */
#include "Tovrel/archives/windows/frmInputNameAndFlags.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ArchiveNameWindow, OkGivesTheTypedNameAndBoxes)
{
    frmInputNameAndFlags w;
    // A box value of 0 loads as enabled and unticked, while 4 loads as disabled and unticked. The
    // disabled box comes back as 0, not 4.
    w.load({{"name", QStringLiteral("Отчёт")}, {"selfExtracting", 0}, {"deleteSources", 4},
            {"caption", QStringLiteral("Создание zip - архива")}, {"prompt", QStringLiteral("Введите имя архива")}});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Создание zip - архива"));
    EXPECT_EQ(w.lblName()->text(), QStringLiteral("Введите имя архива"));
    EXPECT_TRUE(w.chkSelfExtr()->isEnabled());
    EXPECT_FALSE(w.chkDelSrc()->isEnabled());
    EXPECT_FALSE(w.chkDelSrc()->isChecked());
    w.txtName()->setText(QStringLiteral("Годовой отчёт"));
    w.chkSelfExtr()->click();
    w.cmdOK()->click();
    const QVariantMap a = w.answer();
    EXPECT_TRUE(a.value("OKFlag").toBool());
    EXPECT_EQ(a.value("name").toString(), QStringLiteral("Годовой отчёт"));
    EXPECT_EQ(a.value("selfExtracting").toInt(), 1);
    EXPECT_EQ(a.value("deleteSources").toInt(), 0);
}

TEST(ArchiveNameWindow, CancelGivesNoName)
{
    frmInputNameAndFlags w;
    w.load({{"name", QStringLiteral("x")}, {"selfExtracting", 4}, {"deleteSources", 4}});
    // No caption was loaded, so the window falls back to its own title.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ввод имени архива"));
    EXPECT_FALSE(w.chkSelfExtr()->isEnabled());
    w.cmdCancel()->click();
    const QVariantMap a = w.answer();
    EXPECT_FALSE(a.value("OKFlag").toBool());
    EXPECT_TRUE(a.value("CancelFlag").toBool());
    // After Cancel the name key is absent rather than empty, so a caller has to look at OKFlag
    // before reading it.
    EXPECT_FALSE(a.contains("name"));
}

// A fixed dialog: a title with its close button, neither minimise nor maximise, one size.
TEST(ArchiveNameWindow, IsAFixedDialog)
{
    frmInputNameAndFlags w;
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
}
