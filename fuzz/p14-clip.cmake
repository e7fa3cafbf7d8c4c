# The clipboard's private form of the panels' copied objects.
tovrel_add_fuzz(ClipboardObjects LIBS TovrelPanelsCore)
