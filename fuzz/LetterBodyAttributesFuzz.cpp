// The body's background colour and picture read from a letter's HTML: whatever the page says,
// what is read is text of the page itself.
#include "Perivo/windows/LetterEditor.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString html = QString::fromUtf8(FuzzSupport::bytes(data, size));
    for (const QString &name : {QStringLiteral("bgcolor"), QStringLiteral("background")}) {
        const QString value = PerivoWindows::LetterEditor::bodyAttribute(html, name);
        if (!html.contains(value))
            __builtin_trap();
    }
    return 0;
}
