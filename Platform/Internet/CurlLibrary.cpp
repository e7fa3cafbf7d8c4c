// The libcurl functions the programs call, loading libcurl at the first of them. A program
// that never goes on the network then neither loads nor initialises libcurl and the chain it
// brings (TLS, Kerberos, LDAP, SSH, PKCS#11 and their library constructors), so none of their
// pages is resident. Each function forwards to libcurl's own; the library, once loaded, stays.

// The functions are defined here, so curl.h's checking macros must not stand in for them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// libcurl's library name: its ABI has been 4 since 2006.
constexpr const char *kLibrary = "libcurl.so.4";

// Every libcurl function the programs call, by its name after "curl_".
#define TOVREL_CURL_FUNCTIONS(X) \
    X(global_init) \
    X(easy_init) \
    X(easy_cleanup) \
    X(easy_reset) \
    X(easy_setopt) \
    X(easy_getinfo) \
    X(easy_pause) \
    X(easy_perform) \
    X(easy_strerror) \
    X(multi_init) \
    X(multi_cleanup) \
    X(multi_add_handle) \
    X(multi_remove_handle) \
    X(multi_perform) \
    X(multi_poll) \
    X(multi_timeout) \
    X(multi_fdset) \
    X(multi_info_read) \
    X(slist_append) \
    X(slist_free_all)

struct Curl {
#define CURL_FIELD(name) decltype(&curl_##name) name;
    TOVREL_CURL_FUNCTIONS(CURL_FIELD)
#undef CURL_FIELD
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s: %s\n", kLibrary, what);
    std::abort();
}

template <typename F>
void bind(void *library, F &f, const char *name)
{
    f = reinterpret_cast<F>(::dlsym(library, name));
    if (!f)
        fail(name);
}

Curl load()
{
    void *library = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char *error = ::dlerror();
        fail(error ? error : "cannot be loaded");
    }
    Curl c{};
#define CURL_BIND(name) bind(library, c.name, "curl_" #name);
    TOVREL_CURL_FUNCTIONS(CURL_BIND)
#undef CURL_BIND
    return c;
}

// Loaded once, by whichever thread calls first.
const Curl &curl()
{
    static const Curl c = load();
    return c;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags) { return curl().global_init(flags); }
CURL *curl_easy_init(void) { return curl().easy_init(); }
void curl_easy_cleanup(CURL *curl_) { curl().easy_cleanup(curl_); }
void curl_easy_reset(CURL *curl_) { curl().easy_reset(curl_); }
CURLcode curl_easy_pause(CURL *handle, int bitmask) { return curl().easy_pause(handle, bitmask); }
CURLcode curl_easy_perform(CURL *curl_) { return curl().easy_perform(curl_); }
const char *curl_easy_strerror(CURLcode code) { return curl().easy_strerror(code); }

// The value's type follows from the option's number, as in libcurl itself.
CURLcode curl_easy_setopt(CURL *handle, CURLoption option, ...)
{
    va_list ap;
    va_start(ap, option);
    CURLcode r;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        r = curl().easy_setopt(handle, option, va_arg(ap, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        r = curl().easy_setopt(handle, option, va_arg(ap, void *));
    else if (option < CURLOPTTYPE_OFF_T)
        r = curl().easy_setopt(handle, option, va_arg(ap, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        r = curl().easy_setopt(handle, option, va_arg(ap, curl_off_t));
    else
        r = curl().easy_setopt(handle, option, va_arg(ap, void *));
    va_end(ap);
    return r;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL *handle, CURLINFO info, ...)
{
    va_list ap;
    va_start(ap, info);
    const CURLcode r = curl().easy_getinfo(handle, info, va_arg(ap, void *));
    va_end(ap);
    return r;
}

CURLM *curl_multi_init(void) { return curl().multi_init(); }
CURLMcode curl_multi_cleanup(CURLM *multi) { return curl().multi_cleanup(multi); }
CURLMcode curl_multi_add_handle(CURLM *multi, CURL *handle) { return curl().multi_add_handle(multi, handle); }
CURLMcode curl_multi_remove_handle(CURLM *multi, CURL *handle) { return curl().multi_remove_handle(multi, handle); }
CURLMcode curl_multi_perform(CURLM *multi, int *running) { return curl().multi_perform(multi, running); }
CURLMcode curl_multi_poll(CURLM *multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int *ret)
{
    return curl().multi_poll(multi, extra, count, timeoutMs, ret);
}
CURLMcode curl_multi_timeout(CURLM *multi, long *timeoutMs) { return curl().multi_timeout(multi, timeoutMs); }
CURLMcode curl_multi_fdset(CURLM *multi, fd_set *readFds, fd_set *writeFds, fd_set *exceptFds, int *maxFd)
{
    return curl().multi_fdset(multi, readFds, writeFds, exceptFds, maxFd);
}
CURLMsg *curl_multi_info_read(CURLM *multi, int *left) { return curl().multi_info_read(multi, left); }
struct curl_slist *curl_slist_append(struct curl_slist *list, const char *text) { return curl().slist_append(list, text); }
void curl_slist_free_all(struct curl_slist *list) { curl().slist_free_all(list); }

} // extern "C"
