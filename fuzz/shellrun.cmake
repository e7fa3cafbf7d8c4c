# The shell: lines of its request service, its settings file and the folders' desktop.ini.
tovrel_add_fuzz(ShellRequest LIBS TovrelShell)
tovrel_add_fuzz(ShellIni LIBS TovrelShell)
tovrel_add_fuzz(DesktopIni LIBS TovrelShell)
