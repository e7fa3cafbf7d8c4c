#pragma once
// The code page of a stored member name that the archive does not name (internal to Druve):
// every candidate reading of the bytes is scored, and the best one wins. A reading scores for
// Russian letters and against characters a file name hardly holds: box drawing, symbols,
// control characters, other scripts, letters of two alphabets side by side, a capital inside a
// word, and "ъ", "ь" or "ы" where Russian never writes them.

#include "Druve/QuentaShim.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace ArcNames {

// Score of a decoded name; higher reads better.
int score(const QString &text);

// The bytes decoded by the best scoring of the code pages (Win, Dos, UTF8); UTF8 is a candidate
// only for well-formed UTF-8. Equal scores go to the code page named first.
QString decode(const QByteArray &bytes, std::initializer_list<QuentaShim::Code> order);

} // namespace ArcNames
