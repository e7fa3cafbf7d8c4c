# The composer's body: the background colour and picture read from a letter's HTML.
tovrel_add_fuzz(LetterBodyAttributes LIBS PerivoWindows)
