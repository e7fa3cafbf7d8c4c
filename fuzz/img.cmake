# Icons, pictures and business cards: .ico files and the icon library, icons of Windows
# programs, BMP photos, vCard files.
tovrel_add_fuzz(Ico LIBS Quenta)
tovrel_add_fuzz(PeIcon LIBS Quenta)
tovrel_add_fuzz(Bmp LIBS Lomdex)
tovrel_add_fuzz(VCard LIBS Lomdex)
