# The lines a second Email hands over to the running one.
tovrel_add_fuzz(EmailInstanceRequest LIBS EmailLogic)
