#pragma once
// The letter view's logic without windows: the three delete buttons of its bottom strip.

#include <QString>

class Perivo;

namespace Dao {
class DataControl;
}

namespace LetterView {

// The delete buttons: 1 to the recycle bin (restore there: the letter back in the folder it
// left, and the deleted pack the list has selected, when it has one, with it), 2 deleted for
// good with all its rows, without a question, 3 out of the shown pack (the letter keeps its
// place in the pack's project). Data1 is refreshed where the view moves on. False when nothing
// changed (no current letter, the letter is missing).
struct DeleteRequest {
    int index = 0;
    bool inRecycleBin = false;
    qint32 packNumber = 0;   // the shown pack (index 3)
    QString packProject;     // its project ("" for none)
    bool insArc = false;     // the main window's archive flag
    qint32 selectedPack = 0; // the pack item the list has selected (index 1 in the recycle bin)
};
bool cmdDel(Perivo &perivo, Dao::DataControl &Data1, const DeleteRequest &request);

} // namespace LetterView
