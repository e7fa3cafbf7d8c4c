# Mail formats: letters through the MIME parser, its codecs, mail dates, web archives and the
# parts of letters written to disk.
tovrel_add_fuzz(Mime LIBS PerivoFormats)
tovrel_add_fuzz(MimeWords LIBS PerivoFormats)
tovrel_add_fuzz(MimeDate LIBS PerivoFormats)
tovrel_add_fuzz(Mht LIBS PerivoFormats)
