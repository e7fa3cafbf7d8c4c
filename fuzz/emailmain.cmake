# The mail client's command line ("mailto:" links).
tovrel_add_fuzz(EmailCommandLine LIBS EmailLogic)
