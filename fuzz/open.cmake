# The launcher's reader of desktop files and their Exec lines.
tovrel_add_fuzz(DesktopEntry LIBS TovrelPanelsCore)
