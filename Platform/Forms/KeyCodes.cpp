/*
 * Translates keys, modifiers and mouse buttons between Qt and VB numbering. One hash from Qt key
 * to VB code serves both directions: vbKeyCode looks a key up in it, and qtKey searches it by
 * value. Keypad keys are settled before the hash is consulted, because Qt gives them the same key
 * value as the main keys and tells them apart by a modifier, while VB has separate codes. The
 * modifier and button functions just map bits.
 */
#include "Platform/Forms/KeyCodes.h"

#include <QHash>

namespace Forms {

namespace {
// Built at the first call and kept for the life of the program; later calls return the same hash.
const QHash<int, int> &table()
{
    static const QHash<int, int> t = [] {
        QHash<int, int> m;
        m[Qt::Key_Backspace] = vbKeyBack;
        m[Qt::Key_Tab] = vbKeyTab;
        // Qt reports Shift+Tab as a key of its own, Backtab.
        m[Qt::Key_Backtab] = vbKeyTab;
        m[Qt::Key_Return] = vbKeyReturn;
        m[Qt::Key_Enter] = vbKeyReturn;
        m[Qt::Key_Shift] = vbKeyShift;
        m[Qt::Key_Control] = vbKeyControl;
        m[Qt::Key_Alt] = vbKeyMenu;
        m[Qt::Key_Pause] = vbKeyPause;
        m[Qt::Key_CapsLock] = vbKeyCapital;
        m[Qt::Key_Escape] = vbKeyEscape;
        m[Qt::Key_Space] = vbKeySpace;
        m[Qt::Key_PageUp] = vbKeyPageUp;
        m[Qt::Key_PageDown] = vbKeyPageDown;
        m[Qt::Key_End] = vbKeyEnd;
        m[Qt::Key_Home] = vbKeyHome;
        m[Qt::Key_Left] = vbKeyLeft;
        m[Qt::Key_Up] = vbKeyUp;
        m[Qt::Key_Right] = vbKeyRight;
        m[Qt::Key_Down] = vbKeyDown;
        m[Qt::Key_Insert] = vbKeyInsert;
        m[Qt::Key_Delete] = vbKeyDelete;
        // Digits, letters and function keys run in unbroken order on both sides, so an offset is
        // enough: Key_C is Key_A + 2 and gives 67.
        for (int i = 0; i < 10; ++i)
            m[Qt::Key_0 + i] = vbKey0 + i;
        for (int i = 0; i < 26; ++i)
            m[Qt::Key_A + i] = vbKeyA + i;
        for (int i = 0; i < 16; ++i)
            m[Qt::Key_F1 + i] = vbKeyF1 + i;
        m[Qt::Key_Asterisk] = vbKeyMultiply;
        m[Qt::Key_Plus] = 187;
        m[Qt::Key_Minus] = 189;
        m[Qt::Key_Slash] = 191;
        m[Qt::Key_Period] = 190;
        m[Qt::Key_Comma] = 188;
        m[Qt::Key_Equal] = 187;
        m[Qt::Key_Semicolon] = 186;
        m[Qt::Key_BracketLeft] = 219;
        m[Qt::Key_BracketRight] = 221;
        m[Qt::Key_Backslash] = 220;
        m[Qt::Key_Apostrophe] = 222;
        m[Qt::Key_QuoteLeft] = 192;
        return m;
    }();
    return t;
}
} // namespace

int vbKeyCode(int key, Qt::KeyboardModifiers mods)
{
    // The 7 of the keypad gives 96 + 7 = 103. Keypad keys not handled here, such as Enter or the
    // arrows, go on to the table and share the code of the main key.
    if (mods & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return vbKeyNumpad0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period: case Qt::Key_Comma: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break;
        }
    }
    // Letters typed on a Cyrillic layout arrive as their Cyrillic keys; VB reports the key.
    if (key >= 0x410 && key <= 0x42F) {
        // One character for each of the 32 capitals from 0x410 to 0x42F, in Unicode order: the key
        // at the same place on a QWERTY keyboard. 0x424 is at position 20 and gives 'A', which is
        // already its VB code, 65. 0x411 gives a comma, whose character value is also its Qt key,
        // so the table turns it into 188.
        static const char *qwerty = "F,DULT;PBQRKVYJGHCNEA[WXIO]SM'.Z";
        const char c = qwerty[key - 0x410];
        if (c >= 'A' && c <= 'Z')
            return c;
        return table().value(c, 0);
    }
    return table().value(key, 0);
}

int qtKey(int code, bool *keypad)
{
    if (keypad)
        *keypad = false;
    // Reverses the keypad digits: 103 gives Key_7 with *keypad set to true.
    if (code >= vbKeyNumpad0 && code <= vbKeyNumpad0 + 9) {
        if (keypad)
            *keypad = true;
        return Qt::Key_0 + (code - vbKeyNumpad0);
    }
    switch (code) {
    case vbKeyMultiply: if (keypad) *keypad = true; return Qt::Key_Asterisk;
    case vbKeyAdd: if (keypad) *keypad = true; return Qt::Key_Plus;
    case vbKeySubtract: if (keypad) *keypad = true; return Qt::Key_Minus;
    case vbKeyDecimal: if (keypad) *keypad = true; return Qt::Key_Period;
    case vbKeyDivide: if (keypad) *keypad = true; return Qt::Key_Slash;
    // Return and Tab each stand for two Qt keys in the table. A QHash has no fixed order, so the
    // search below could come upon Enter or Backtab first; answering here makes the result
    // certain.
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyTab: return Qt::Key_Tab;
    default: break;
    }
    for (auto it = table().cbegin(); it != table().cend(); ++it)
        if (it.value() == code)
            return it.key();
    return Qt::Key_unknown;
}

int shiftState(Qt::KeyboardModifiers m)
{
    // The masks are separate bits, so Shift with Ctrl gives 3. Other modifiers, such as Meta or
    // the keypad flag, are dropped.
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0)
        | (m & Qt::AltModifier ? vbAltMask : 0);
}

Qt::KeyboardModifiers modifiers(int shift)
{
    // Starts with no modifier and adds one for each known bit: 6 gives Ctrl and Alt, and higher
    // bits are ignored.
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & vbAltMask) m |= Qt::AltModifier;
    return m;
}

int vbButton(Qt::MouseButtons b)
{
    // Buttons held together add up, left and right giving 3; a button other than these three adds
    // nothing.
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0)
        | (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

} // namespace Forms
