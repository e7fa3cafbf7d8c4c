// Parsing letters of 20 MB and 200 MB with ten attachments and 10,000 ordinary letters, ours
// against GMime on the same bytes, and writing a letter with a 10 MB attachment. The large
// letters also count the peak memory a parse adds (peak_MiB: the resident high-water mark
// above what the process held before, the letter itself not counted).

#include <gmime/gmime.h>  // first: glib names collide with Qt's keywords

#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/PerivoMime.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRandomGenerator>

namespace {

// The same seed gives the same bytes, so both parsers and repeated runs see identical data. Each
// 32-bit draw supplies four bytes, lowest first, and the inner bound cuts the last draw short: n =
// 6 takes four bytes from the first draw and two from the second.
QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; i += 4) {
        const quint32 v = g.generate();
        for (int k = 0; k < 4 && i + k < n; ++k)
            b[i + k] = char(v >> (8 * k));
    }
    return b;
}

// The block ends without the blank line that closes a header, so whatever a caller appends has to
// supply the Content-Type and that blank line. The sender name and the subject are encoded words
// in two charsets, which gives a parser decoding work in the header too.
QByteArray headerLines(int i)
{
    return "From: =?koi8-r?B?8NLJ18XU?= <sender" + QByteArray::number(i) + "@example.ru>\r\n"
           "To: \"Ivan\" <ivan@example.org>, anna@example.org\r\n"
           "Subject: =?windows-1251?B?z+Dq5fIg5O7q8+zl7fLu4iDiIPDg4e7y8w==?= " + QByteArray::number(i) + "\r\n"
           "Date: Mon, 2 Jan 2006 10:11:12 +0300\r\n"
           "Message-ID: <" + QByteArray::number(i) + "@example.ru>\r\n"
           "Received: from a by b; Mon, 2 Jan 2006 10:11:12 +0300\r\n"
           "Received: from c by d; Mon, 2 Jan 2006 10:11:11 +0300\r\n"
           "MIME-Version: 1.0\r\n";
}

// A letter of about megabytes MB: a text and ten base64 attachments.
QByteArray letterWithAttachments(int megabytes)
{
    mailHeader h;
    h.Content_Type = "multipart";
    h.Content_subtype = "mixed";
    h.Message = QStringLiteral("Вложения к письму.\r\n");
    for (int i = 0; i < 10; ++i) {
        AttachFile a;
        a.ftype = "application";
        a.fsubtype = "octet-stream";
        a.fname = QStringLiteral("файл%1.bin").arg(i);
        a.ContentDisposition = "attachment";
        // Ten attachments of 75 KiB per megabyte are 750 KiB, and base64 turns three bytes into
        // four characters: 1000 KiB. For 20 MB each attachment has 1,536,000 bytes and the ten
        // encode to 20,480,000 characters before line breaks. The seed differs for each
        // attachment.
        a.fData = randomBytes(qsizetype(megabytes) * 75 * 1024, 7 + i);
        h.attFiles << a;
    }
    return headerLines(0) + PerivoMime::CreateMessageBody(h, "\r\n");
}

// Built on the first call and kept until the process ends. The benchmarks call it before their
// loops, so building the letter is not timed.
const QByteArray &bigLetter()
{
    static const QByteArray text = letterWithAttachments(20);
    return text;
}

const QByteArray &hugeLetter()
{
    static const QByteArray text = letterWithAttachments(200);
    return text;
}

// The process's resident memory and its high-water mark, in KiB.
qint64 statusKiB(const char *field)
{
    // Where /proc is not available the open fails and every reading is 0. The field is passed with
    // its colon: "VmRSS:  123456 kB" is cut to "123456 kB", and the first word gives 123456.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The most resident memory the measured calls added above what the process held before each.
class PeakMemory {
public:
    void begin()
    {
        // The write reaches the kernel at the latest when the file closes at the end of begin(),
        // so the mark restarts before the measured call.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");  // resets the high-water mark to the present size
        m_before = statusKiB("VmRSS:");
    }
    // Keeps the largest rise over all iterations, starting from 0. With 500,000 KiB before and a
    // mark of 612,400 KiB the rise is 112,400 KiB, reported as about 109.8 MiB.
    void end() { m_peak = qMax(m_peak, statusKiB("VmHWM:") - m_before); }
    void report(benchmark::State &state) const { state.counters["peak_MiB"] = double(m_peak) / 1024.0; }

private:
    qint64 m_before = 0;
    qint64 m_peak = 0;
};

const QList<QByteArray> &ordinaryLetters()
{
    static const QList<QByteArray> letters = [] {
        QList<QByteArray> out;
        // The closing "=" is a soft line break, so repeated copies decode to one long line without
        // breaks between them.
        const QByteArray qp = "=CF=F0=E8=E2=E5=F2! =D2=E5=EA=F1=F2 =EF=E8=F1=FC=EC=E0 =ED=E0 =ED=E5=F1=EA=EE=EB=FC=EA=EE =F1=F2=F0=EE=EA.=\r\n";
        for (int i = 0; i < 10000; ++i) {
            QByteArray body;
            // The letters hold 20 to 39 copies, and each body goes in twice, as plain text and
            // inside the HTML part.
            for (int k = 0; k < 20 + i % 20; ++k)
                body += qp;
            QByteArray m = headerLines(i) +
                           "Content-Type: multipart/alternative; boundary=\"b" + QByteArray::number(i) + "\"\r\n\r\n"
                           "--b" + QByteArray::number(i) + "\r\nContent-Type: text/plain; charset=windows-1251\r\n"
                           "Content-Transfer-Encoding: quoted-printable\r\n\r\n" + body +
                           "\r\n--b" + QByteArray::number(i) + "\r\nContent-Type: text/html; charset=windows-1251\r\n"
                           "Content-Transfer-Encoding: quoted-printable\r\n\r\n<html><body>" + body + "</body></html>\r\n"
                           "--b" + QByteArray::number(i) + "--\r\n";
            out << m;
        }
        return out;
    }();
    return letters;
}

// The header object is local, so freeing it counts in the time, as the unrefs in gmimeParse do.
// Handing two sizes to DoNotOptimize keeps the result in use.
void ourParse(const QByteArray &text, benchmark::State &state)
{
    mailHeader h;
    PerivoMime::GetSubItems(text, h);
    benchmark::DoNotOptimize(h.attFiles.size());
    benchmark::DoNotOptimize(h.subject.size());
}

// Called by g_mime_message_foreach for each object of the letter; containers are not parts and are
// passed over. Writing the content to a memory stream makes GMime undo the transfer encoding,
// which parsing alone leaves undone. The content belongs to the part, so only the new stream is
// released here.
void decodePart(GMimeObject *, GMimeObject *part, gpointer total)
{
    if (!GMIME_IS_PART(part))
        return;
    GMimeDataWrapper *content = g_mime_part_get_content(GMIME_PART(part));
    if (!content)
        return;
    GMimeStream *out = g_mime_stream_mem_new();
    g_mime_data_wrapper_write_to_stream(content, out);
    *static_cast<gint64 *>(total) += g_mime_stream_length(out);
    g_mime_part_get_filename(GMIME_PART(part));
    g_object_unref(out);
}

void gmimeParse(const QByteArray &text)
{
    GMimeStream *stream = g_mime_stream_mem_new_with_buffer(text.constData(), text.size());
    GMimeParser *parser = g_mime_parser_new_with_stream(stream);
    GMimeMessage *msg = g_mime_parser_construct_message(parser, nullptr);
    gint64 total = 0;
    // Without a message the total stays 0, but the parser and the stream still have to be released
    // below.
    if (msg) {
        benchmark::DoNotOptimize(g_mime_message_get_subject(msg));
        benchmark::DoNotOptimize(g_mime_message_get_date(msg));
        g_mime_message_foreach(msg, decodePart, &total);
        g_object_unref(msg);
    }
    benchmark::DoNotOptimize(total);
    g_object_unref(parser);
    g_object_unref(stream);
}

void BM_Parse20MB_Ours(benchmark::State &state)
{
    const QByteArray &text = bigLetter();
    for (auto _ : state)
        ourParse(text, state);
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_Parse20MB_GMime(benchmark::State &state)
{
    const QByteArray &text = bigLetter();
    for (auto _ : state)
        gmimeParse(text);
    state.SetBytesProcessed(state.iterations() * text.size());
}

// Parses of the 200 MB letter, timed, with the memory each adds.
template <typename Parse>
void parseHuge(benchmark::State &state, Parse parse)
{
    // Fetched before the first begin(), so that the letter is already part of the memory held
    // before the parse and does not count as added by it.
    const QByteArray &text = hugeLetter();
    PeakMemory peak;
    for (auto _ : state) {
        // begin() and end() run inside the timed loop, so their short reads of /proc are part of
        // the measured time.
        peak.begin();
        parse(text);
        peak.end();
    }
    peak.report(state);
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_Parse200MB_Ours(benchmark::State &state)
{
    // parseHuge hands over only the text, so the lambda adds the state that ourParse also takes.
    parseHuge(state, [&](const QByteArray &text) { ourParse(text, state); });
}

void BM_Parse200MB_GMime(benchmark::State &state)
{
    parseHuge(state, gmimeParse);
}

void BM_Parse10000Letters_Ours(benchmark::State &state)
{
    const auto &letters = ordinaryLetters();
    for (auto _ : state)
        for (const QByteArray &l : letters)
            ourParse(l, state);
    // An item is one letter: a pass over the list counts 10,000, and the reported rate is letters
    // per second.
    state.SetItemsProcessed(state.iterations() * letters.size());
}

void BM_Parse10000Letters_GMime(benchmark::State &state)
{
    const auto &letters = ordinaryLetters();
    for (auto _ : state)
        for (const QByteArray &l : letters)
            gmimeParse(l);
    state.SetItemsProcessed(state.iterations() * letters.size());
}

void BM_Build10MBAttachment(benchmark::State &state)
{
    mailHeader h;
    h.Content_Type = "multipart";
    h.Content_subtype = "mixed";
    h.Message = QStringLiteral("Текст письма.");
    AttachFile a;
    a.ftype = "application";
    a.fsubtype = "octet-stream";
    a.fname = "big.bin";
    a.fData = randomBytes(10 * 1024 * 1024, 3);
    h.attFiles << a;
    for (auto _ : state) {
        // Each pass works on its own copy, so nothing a call changes in its header can reach the
        // next pass.
        mailHeader copy = h;
        benchmark::DoNotOptimize(PerivoMime::CreateMessageBody(copy, "\r\n").size());
    }
    // Counts the 10,485,760 raw bytes of the attachment, not the longer base64 text.
    state.SetBytesProcessed(state.iterations() * a.fData.size());
}

// The local time of 1,000,000 stored dates, as a letter list of that size shows them.
void BM_LocalDates1M(benchmark::State &state)
{
    // Steps of 97 seconds spread the million moments over about 1,122 days, to late January 2023,
    // so the conversion meets several years and seasons. Summing the hours keeps every result in
    // use.
    const QDateTime first(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    for (auto _ : state) {
        qint64 sum = 0;
        for (int i = 0; i < 1000000; ++i)
            sum += DateTime::GMTtoLocalTZ(first.addSecs(qint64(i) * 97)).time().hour();
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_LocalDates1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Parse20MB_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse20MB_GMime)->Unit(benchmark::kMillisecond);
// The iteration count is fixed for the long runs; where none is given the library chooses it.
BENCHMARK(BM_Parse200MB_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Parse200MB_GMime)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Parse10000Letters_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse10000Letters_GMime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build10MBAttachment)->Unit(benchmark::kMillisecond);

// A main of its own is needed because GMime has to be initialised before the first parse and shut
// down after the last.
int main(int argc, char **argv)
{
    g_mime_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_mime_shutdown();
    return 0;
}
