# Replies of the mail servers: POP3 (the mail client's session) and SMTP (the mail library).
tovrel_add_fuzz(Pop3Reply LIBS EmailCore)
tovrel_add_fuzz(SmtpReply LIBS PerivoFormats)
