// The browsers' navigation filter on any address, from a page of the network and from none, with
// and without the mail library's composer: a page of the network never leads to a local file or
// folder, and a mail link goes to a mail program only.
#include "Tovrel/works/NavigationFilter.h"
#include "fuzz/FuzzSupport.h"

using NavigationFilter::Action;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString url = QString::fromUtf8(FuzzSupport::bytes(data, size));
    for (const bool internal : {false, true}) {
        for (const QString &from : {QString(), QStringLiteral("http://example.org/page.htm")}) {
            NavigationFilter::Environment env;
            env.internalMail = [internal] { return internal; };
            env.fromPage = from;
            const NavigationFilter::Decision d = NavigationFilter::Filter(url, env);
            const bool leads = d.action == Action::Go || d.action == Action::Navigate;
            if (!from.isEmpty() && leads && !NavigationFilter::localPath(d.url).isEmpty())
                __builtin_trap();
            if ((d.action == Action::Compose && !internal) || (d.action == Action::MailDesktop && internal))
                __builtin_trap();
        }
    }
    return 0;
}
