/*
 * Opens devices for writing, each function with a different mode or target.
 */
#include <QSaveFile>
void a() { QFile f("a"); f.open(QIODevice::WriteOnly); }
void b() { AtomicFile::SaveFile f("b"); f.open(QIODevice::WriteOnly); f.commit(); }
void c() { QFile f("c"); f.open(QIODevice::WriteOnly | QIODevice::Append); }
// ReadWrite alone would keep the old contents, hence Truncate.
void d() { QFile g("d"); g.open(QIODevice::ReadWrite | QIODevice::Truncate); }
void e() { QBuffer buf; buf.open(QIODevice::WriteOnly); }
// AutoCloseHandle passes fd to the QFile, whose destructor closes it.
void f() { QFile unnamed; unnamed.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle); }
