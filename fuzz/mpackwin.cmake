# Pack reports: a stored letter of the input's bytes, with the input as its sender's photo.
tovrel_add_fuzz(PackReport LIBS Perivo PlatformSettings)
