#pragma once
// VB key codes (vbKeyA 65, vbKeyReturn 13, vbKeyF1 112...) and shift states (Shift 1, Ctrl 2,
// Alt 4) against Qt keys.

#include <Qt>

namespace Forms {

enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };

enum KeyCode : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32,
    vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37,
    vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
    vbKey0 = 48, vbKeyA = 65, vbKeyNumpad0 = 96, vbKeyMultiply = 106, vbKeyAdd = 107,
    vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111, vbKeyF1 = 112,
};

// The VB key code of a Qt key (0 when VB has none); keypad keys take their own codes.
int vbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
// The Qt key for a VB key code (Qt::Key_unknown when none), and whether it is a keypad key.
int qtKey(int vbKeyCode, bool *keypad = nullptr);
// Shift state of Qt modifiers: Shift 1 + Ctrl 2 + Alt 4.
int shiftState(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers modifiers(int shiftState);
// Mouse button number of VB (1 left, 2 right, 4 middle) for Qt buttons.
int vbButton(Qt::MouseButtons buttons);

} // namespace Forms
