#include "Platform/Core/Boxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

TEST(Boxes, ScriptAnswersInOrderAndRecordsWhatWasShown)
{
    TestEnv::boxes().answerMsg(Boxes::vbYes, "Удалить").answerInput("Новая папка");
    EXPECT_EQ(Boxes::MsgBox("Удалить файл?", Boxes::vbYesNo | Boxes::vbQuestion), Boxes::vbYes);
    EXPECT_EQ(Boxes::InputBox("Имя"), "Новая папка");
    ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbYesNo | Boxes::vbQuestion);
}

TEST(Boxes, UnexpectedBoxIsRecorded)
{
    Boxes::ScriptedBoxes own;
    EXPECT_EQ(own.msgBox("Вопрос", Boxes::vbYesNo, {}), Boxes::vbNo);
    EXPECT_EQ(own.unexpected(), QStringList{"Вопрос"});
}

TEST(Boxes, ErrorBoxForms)
{
    EXPECT_EQ(Boxes::msgErrorText(53, "Perivo.RereadPacksData", "File not found"),
              "Ошибка № 53 в пп Perivo.RereadPacksData\r\nFile not found");
    EXPECT_EQ(Boxes::moduleErrorText("Form1.Form_Load", 76, "Path not found"),
              "Ошибка в модуле Form1.Form_Load \n76  Path not found");
    TestEnv::boxes().answerMsg(Boxes::vbOK, "Ошибка № 5");
    Boxes::msgError(5, "x", "y");
    EXPECT_EQ(TestEnv::boxes().shown().back().style, Boxes::vbCritical);
    EXPECT_EQ(TestEnv::boxes().shown().back().title, "Perivo");
}
