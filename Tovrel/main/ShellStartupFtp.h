#pragma once
// FTP works in the shell: the window frmFTPprop and "Удалённый Рабочий каталог", the new FTP
// work in the view window's folder.

class Form1;

namespace ShellStartup {

void installFtp(Form1 &form);

} // namespace ShellStartup
