# Letter templates: page templates read back for a new letter.
tovrel_add_fuzz(LetterTemplates LIBS Perivo)
