# Addresses: the page saver's and the cache view's paths, the browsers' navigation filter, and
# the names and paths of FTP sites.
tovrel_add_fuzz(PagePaths LIBS TovrelWebCache)
tovrel_add_fuzz(NavigationFilter LIBS TovrelWorksCore)
tovrel_add_fuzz(FtpNames LIBS TovrelFtp)
