# Files of the common library, the display-name tables and the settings.
tovrel_add_fuzz(Lnk LIBS Quenta)
tovrel_add_fuzz(Relatives LIBS Quenta)
tovrel_add_fuzz(Newname LIBS Welk)
tovrel_add_fuzz(Ini LIBS PlatformSettings)
