# The panels' listing: work.lst files and the package, plan and shortcut headers read for rows.
tovrel_add_fuzz(WorkList LIBS TovrelPanelsCore)
tovrel_add_fuzz(PanelTitle LIBS TovrelPanelsCore)
