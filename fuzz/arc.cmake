# Archive directories: the four formats and the search for an archive inside a program.
tovrel_add_fuzz(ArcZip LIBS Druve)
tovrel_add_fuzz(ArcRar LIBS Druve)
tovrel_add_fuzz(ArcArj LIBS Druve)
tovrel_add_fuzz(ArcCab LIBS Druve)
tovrel_add_fuzz(ArcSfx LIBS Druve)
