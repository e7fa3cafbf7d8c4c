/*
 * Turns Jet SQL text into SQL that SQLite runs, and supplies the functions and collation that text
 * relies on. A statement is lexed into tokens, converted to SQLite words, rewritten where the
 * dialects differ (concatenation, ORDER BY in unions, TOP) and rendered back to text.
 * translateSelect goes further: it decides whether rows can be traced to base records, adds hidden
 * rowid columns and reports Boolean and literal select items. The result calls jet_ functions, so
 * registerFunctions has to run on a connection before translated SQL is prepared there. Faults in
 * the text surface as VB errors; inside SQLite callbacks those become SQL errors.
 */
#include "Platform/Jet/JetSql.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/DaoErrors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <sqlite3.h>

namespace JetSql {

namespace {

// The kind decides how render writes a token: Ident and Str are quoted again, the rest go out
// verbatim. lex yields a bare name as Word and never yields Raw. After convert, Word is left only
// for function calls, and keywords are Raw, so later passes can tell the keyword FROM from a field
// called From.
enum Kind { Word, Ident, Str, Num, Punct, Raw };

// Str and Ident texts are kept without delimiters and with doubled quotes or brackets already
// undone; render adds the SQLite quoting.
struct Tok {
    Kind kind;
    QString text;  // word as written, identifier name, string value, number text or punctuation
    bool date = false;  // a Num written as a #date# literal
};

// Never returns, which is why matchForward and matchBack can end with a call to it instead of a
// return value.
[[noreturn]] void syntaxError(const QString &what)
{
    Vb::raise(Dao::errSyntax, QStringLiteral("Syntax error in query expression: %1").arg(what));
}

// Cuts Jet text into tokens in one pass, dropping white space. For a<>"x""y" it gives Word a,
// Punct <> and Str x"y. An unclosed quote, bracket or date raises a syntax error that quotes the
// text from that token on.
QList<Tok> lex(const QString &s)
{
    QList<Tok> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Jet accepts both quote characters. The one that opened the text has to close it, and
        // doubled it stands for itself: 'it''s' gives it's, while a " inside single quotes is an
        // ordinary character.
        if (c == u'"' || c == u'\'') {
            QString v;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    syntaxError(s.mid(i));
                if (s.at(j) == c) {
                    if (j + 1 < n && s.at(j + 1) == c) {
                        v += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                v += s.at(j++);
            }
            out.append({Str, v});
            i = j + 1;
            continue;
        }
        if (c == u'[') {
            // "]]" inside the brackets is a "]" of the name.
            QString name;
            qsizetype j = i + 1;
            for (;;) {
                const qsizetype close = s.indexOf(u']', j);
                if (close < 0)
                    syntaxError(s.mid(i));
                name += QStringView(s).mid(j, close - j);
                if (close + 1 < n && s.at(close + 1) == u']') {
                    name += u']';
                    j = close + 2;
                    continue;
                }
                i = close + 1;
                break;
            }
            out.append({Ident, name});
            continue;
        }
        // A date literal becomes its numeric date value at once, so SQLite compares plain numbers.
        // Seventeen significant digits bring a double back unchanged. The date flag is kept
        // because the number alone would no longer tell literalType that a date was written.
        if (c == u'#') {
            const qsizetype close = s.indexOf(u'#', i + 1);
            double d = 0;
            if (close < 0 || !parseDate(s.mid(i + 1, close - i - 1), d))
                syntaxError(s.mid(i));
            out.append({Num, QString::number(d, 'g', 17), true});
            i = close + 1;
            continue;
        }
        // A leading dot starts a number only at the beginning or behind punctuation, as in =.5;
        // behind a name the dot has to stay the separator between table and field.
        if (c.isDigit() || (c == u'.' && i + 1 < n && s.at(i + 1).isDigit()
                            && (out.isEmpty() || out.last().kind == Punct))) {
            qsizetype j = i;
            while (j < n && (s.at(j).isDigit() || s.at(j) == u'.'))
                ++j;
            // The exponent is taken only when a digit follows the e and its optional sign. 2e5 is
            // one number, whereas 2e gives the number 2 and then the word e.
            if (j < n && (s.at(j) == u'e' || s.at(j) == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (s.at(k) == u'+' || s.at(k) == u'-'))
                    ++k;
                if (k < n && s.at(k).isDigit()) {
                    j = k;
                    while (j < n && s.at(j).isDigit())
                        ++j;
                }
            }
            out.append({Num, s.mid(i, j - i)});
            i = j;
            continue;
        }
        if (c.isLetter() || c == u'_' || c == u'@' || c == u'$') {
            qsizetype j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_' || s.at(j) == u'@'
                             || s.at(j) == u'$'))
                ++j;
            out.append({Word, s.mid(i, j - i)});
            i = j;
            continue;
        }
        // Punctuation, two-character operators first.
        const QString two = s.mid(i, 2);
        // Has to come before the test for a single "!", or a!=b would be read as a, a dot, = and
        // b.
        if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=") {
            out.append({Punct, two == u"!=" ? QStringLiteral("<>") : two});
            i += 2;
            continue;
        }
        // Jet's T!Field means the same as T.Field here, so the later passes need to look for dots
        // only.
        if (c == u'!') {
            out.append({Punct, QStringLiteral(".")});
            ++i;
            continue;
        }
        out.append({Punct, QString(c)});
        ++i;
    }
    return out;
}

// Words listed here go out bare and in upper case; a word that is neither here nor a function call
// is quoted as a name. Supporting a new SQL keyword therefore means adding it here. Bracketed
// names are Ident from the lexer on and are never looked up.
const QSet<QString> &keywords()
{
    static const QSet<QString> k = {
        u"select"_qs, u"from"_qs, u"where"_qs, u"and"_qs, u"or"_qs, u"not"_qs, u"in"_qs,
        u"is"_qs, u"null"_qs, u"like"_qs, u"between"_qs, u"order"_qs, u"by"_qs, u"group"_qs,
        u"having"_qs, u"as"_qs, u"on"_qs, u"join"_qs, u"inner"_qs, u"left"_qs, u"right"_qs,
        u"outer"_qs, u"full"_qs, u"cross"_qs, u"union"_qs, u"all"_qs, u"distinct"_qs,
        u"asc"_qs, u"desc"_qs, u"insert"_qs, u"into"_qs, u"values"_qs, u"update"_qs,
        u"set"_qs, u"delete"_qs, u"create"_qs, u"table"_qs, u"alter"_qs, u"add"_qs,
        u"column"_qs, u"drop"_qs, u"index"_qs, u"unique"_qs, u"primary"_qs,
        u"constraint"_qs, u"exists"_qs, u"limit"_qs};
    return k;
}

// Jet functions and the names they are registered under.
const QHash<QString, QString> &functions()
{
    // Keys are in lower case, as convert looks them up that way, and a jet_ name needs a matching
    // entry in registerFunctions. left and right are also keywords; a following parenthesis
    // decides. First and Last become min and max, which translateSelect then recognises as
    // aggregates.
    static const QHash<QString, QString> f = {
        {u"isnull"_qs, u"jet_isnull"_qs}, {u"cdate"_qs, u"jet_cdate"_qs},
        {u"datevalue"_qs, u"jet_cdate"_qs}, {u"strcomp"_qs, u"jet_strcomp"_qs},
        {u"left"_qs, u"jet_left"_qs}, {u"right"_qs, u"jet_right"_qs},
        {u"mid"_qs, u"jet_mid"_qs}, {u"instr"_qs, u"jet_instr"_qs}, {u"len"_qs, u"jet_len"_qs},
        {u"ucase"_qs, u"jet_ucase"_qs}, {u"lcase"_qs, u"jet_lcase"_qs},
        {u"trim"_qs, u"jet_trim"_qs}, {u"ltrim"_qs, u"jet_ltrim"_qs},
        {u"rtrim"_qs, u"jet_rtrim"_qs}, {u"nz"_qs, u"jet_nz"_qs}, {u"val"_qs, u"jet_val"_qs},
        {u"cstr"_qs, u"jet_cstr"_qs}, {u"clng"_qs, u"jet_clng"_qs}, {u"cint"_qs, u"jet_cint"_qs},
        {u"cdbl"_qs, u"jet_cdbl"_qs}, {u"cbool"_qs, u"jet_cbool"_qs}, {u"now"_qs, u"jet_now"_qs},
        {u"date"_qs, u"jet_date"_qs}, {u"year"_qs, u"jet_year"_qs},
        {u"month"_qs, u"jet_month"_qs}, {u"day"_qs, u"jet_day"_qs}, {u"iif"_qs, u"iif"_qs},
        {u"first"_qs, u"min"_qs}, {u"last"_qs, u"max"_qs}};
    return f;
}

// For tokens that went through convert. It matches Raw alone, so a field written [from] is not
// mistaken for the keyword. isWord is the counterpart for freshly lexed tokens.
bool isKw(const Tok &t, const char16_t *kw)
{
    return t.kind == Raw && t.text.compare(QString::fromUtf16(kw), Qt::CaseInsensitive) == 0;
}

QString quoteIdent(const QString &name)
{
    QString q = name;
    q.replace(u'"', u"\"\""_qs);
    return u'"' + q + u'"';
}

QString sqlString(const QString &value)
{
    QString q = value;
    q.replace(u'\'', u"''"_qs);
    return u'\'' + q + u'\'';
}

// Expects a "(" at open and returns the index of the parenthesis that closes it, stepping over
// nested pairs. Unbalanced text raises a syntax error.
qsizetype matchForward(const QList<Tok> &t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (t[i].kind == Punct && t[i].text == u"(")
            ++depth;
        else if (t[i].kind == Punct && t[i].text == u")" && --depth == 0)
            return i;
    }
    syntaxError(u"("_qs);
}

// The mirror of matchForward: expects a ")" at close and walks back to the parenthesis that opened
// it.
qsizetype matchBack(const QList<Tok> &t, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (t[i].kind == Punct && t[i].text == u")")
            ++depth;
        else if (t[i].kind == Punct && t[i].text == u"(" && --depth == 0)
            return i;
    }
    syntaxError(u")"_qs);
}

// NULL needs its own test because convert has already made it a Raw keyword.
bool isOperand(const Tok &t)
{
    return t.kind == Ident || t.kind == Str || t.kind == Num
           || (t.kind == Raw && t.text.compare(u"NULL"_qs, Qt::CaseInsensitive) == 0);
}

// Start of the operand that ends at index end.
qsizetype operandStart(const QList<Tok> &t, qsizetype end)
{
    if (end < 0)
        syntaxError(u"&"_qs);
    qsizetype i = end;
    // A closing parenthesis stands for the whole group; with a Word in front of the group it is a
    // call, and the function name belongs to the operand too.
    if (t[i].kind == Punct && t[i].text == u")") {
        i = matchBack(t, i);
        if (i > 0 && t[i - 1].kind == Word)  // a function call
            --i;
    } else if (!isOperand(t[i]) && !(t[i].kind == Punct && t[i].text == u"*")) {
        syntaxError(u"&"_qs);
    }
    // Takes in the qualifiers of a dotted name. With the tokens a . b and end at b, the index goes
    // from 2 to 0.
    while (i >= 2 && t[i - 1].kind == Punct && t[i - 1].text == u"." && t[i - 2].kind == Ident)
        i -= 2;
    // A minus at the very start, or behind a Punct or Raw token, is taken as the operand's sign.
    if (i >= 1 && t[i - 1].kind == Punct && t[i - 1].text == u"-"
        && (i == 1 || t[i - 2].kind == Punct || t[i - 2].kind == Raw))
        --i;
    return i;
}

// End of the operand that starts at index start.
qsizetype operandEnd(const QList<Tok> &t, qsizetype start)
{
    if (start >= t.size())
        syntaxError(u"&"_qs);
    // Looks forward in the same way as operandStart looks back: an optional sign, then a call or
    // group up to its closing parenthesis, or a literal or name with its dotted parts.
    qsizetype i = start;
    if (t[i].kind == Punct && t[i].text == u"-")
        ++i;
    if (i >= t.size())
        syntaxError(u"&"_qs);
    if (t[i].kind == Word && i + 1 < t.size() && t[i + 1].text == u"(")
        return matchForward(t, i + 1);
    if (t[i].kind == Punct && t[i].text == u"(")
        return matchForward(t, i);
    if (!isOperand(t[i]))
        syntaxError(u"&"_qs);
    while (i + 2 < t.size() && t[i + 1].kind == Punct && t[i + 1].text == u"."
           && (t[i + 2].kind == Ident || t[i + 2].text == u"*"))
        i += 2;
    return i;
}

// Turns the lexed Jet tokens into SQLite tokens; function calls stay Word, keywords become Raw.
QList<Tok> convert(const QList<Tok> &in, QString &limit, bool &distinctRow)
{
    QList<Tok> out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const Tok &t = in[i];
        // The previous token is looked up in out, not in in, because the tests below need it
        // already converted: a keyword there is Raw, and "!" has long become a dot.
        const bool afterDot = !out.isEmpty() && out.last().kind == Punct && out.last().text == u".";
        const bool callNext = i + 1 < in.size() && in[i + 1].kind == Punct && in[i + 1].text == u"(";
        if (t.kind != Word) {
            out.append(t);
            continue;
        }
        const QString lower = t.text.toLower();
        // Behind a dot a word is a field name whatever it spells, so T.Order and T.Date are
        // settled before the keyword, literal and function tests can claim them.
        if (afterDot) {
            out.append({Ident, t.text});
            continue;
        }
        // Jet's True is -1. The registered functions fnIsNull and fnCBool return the same values,
        // so a comparison such as IsNull(x) = True holds.
        if (lower == u"true" || lower == u"false") {
            out.append({Num, lower == u"true" ? u"-1"_qs : u"0"_qs});
            continue;
        }
        // SQLite has no such word, so it leaves the token list and is reported through the flag;
        // translateSelect imitates it with a GROUP BY.
        if (lower == u"distinctrow") {
            distinctRow = true;
            continue;
        }
        if (lower == u"mod") {
            out.append({Punct, u"%"_qs});
            continue;
        }
        // TOP counts as a keyword only right behind SELECT or DISTINCT and before a number, so a
        // field called Top stays a name. The number is handed out through limit: SELECT TOP 5 a
        // FROM t ends as SELECT "a" FROM "t" LIMIT 5.
        if (lower == u"top" && i + 1 < in.size() && in[i + 1].kind == Num && !out.isEmpty()
            && (isKw(out.last(), u"select") || isKw(out.last(), u"distinct"))) {
            limit = in[i + 1].text;
            ++i;
            if (i + 1 < in.size() && in[i + 1].kind == Word
                && in[i + 1].text.compare(u"percent"_qs, Qt::CaseInsensitive) == 0)
                ++i;
            continue;
        }
        // Behind INTO, UPDATE or TABLE comes a table name, and a parenthesis after it opens a
        // column list. Without this test INSERT INTO Left (a) would turn the table into a call of
        // jet_left.
        const bool afterInto = !out.isEmpty() && (isKw(out.last(), u"into") || isKw(out.last(), u"update")
                                                  || isKw(out.last(), u"table"));
        // The function table comes before the keywords, so Left(x, 2) becomes jet_left while LEFT
        // JOIN falls through. A keyword before a parenthesis, such as IN, falls through as well.
        // Other calls, such as Count, keep their name for SQLite to resolve.
        if (callNext && !afterInto) {
            const auto f = functions().constFind(lower);
            if (f != functions().constEnd()) {
                out.append({Word, *f});
                continue;
            }
            if (!keywords().contains(lower)) {
                out.append({Word, t.text});
                continue;
            }
        }
        if (keywords().contains(lower) && !afterInto) {
            out.append({Raw, t.text.toUpper()});
            continue;
        }
        out.append({Ident, t.text});
    }
    // DELETE * FROM / DELETE T.* FROM
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        if (!isKw(out[i], u"delete"))
            continue;
        // SQLite allows nothing between DELETE and FROM, so those tokens are cut out. Without a
        // FROM, j reaches the end and the statement is left alone.
        qsizetype j = i + 1;
        while (j < out.size() && !isKw(out[j], u"from"))
            ++j;
        if (j < out.size())
            out.remove(i + 1, j - i - 1);
    }
    return out;
}

// Jet's & treats Null as empty text, but SQLite's || gives NULL as soon as one side is NULL. Both
// operands are therefore wrapped: a & b becomes ifnull("a", '') || ifnull("b", '').
void rewriteConcat(QList<Tok> &t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (!(t[i].kind == Punct && t[i].text == u"&"))
            continue;
        const qsizetype ls = operandStart(t, i - 1);
        const qsizetype re = operandEnd(t, i + 1);
        QList<Tok> left = t.mid(ls, i - ls);
        QList<Tok> right = t.mid(i + 1, re - i);
        QList<Tok> rep;
        rep << Tok{Word, u"ifnull"_qs} << Tok{Punct, u"("_qs} << left << Tok{Punct, u","_qs}
            << Tok{Str, QString()} << Tok{Punct, u")"_qs} << Tok{Raw, u"||"_qs}
            << Tok{Word, u"ifnull"_qs} << Tok{Punct, u"("_qs} << right << Tok{Punct, u","_qs}
            << Tok{Str, QString()} << Tok{Punct, u")"_qs};
        t.remove(ls, re - ls + 1);
        for (qsizetype k = 0; k < rep.size(); ++k)
            t.insert(ls + k, rep[k]);
        // Goes on behind the replacement. In a & b & c the first step puts 13 tokens at index 0,
        // so i becomes 12 and the next & is at 13. Its left operand is then the call ifnull("b",
        // ''), found back from the closing parenthesis.
        i = ls + rep.size() - 1;
    }
}

// Depth of each token (parentheses).
QList<int> depths(const QList<Tok> &t)
{
    // Both parentheses of a pair carry the depth outside them: a ( b ) gives 0 0 1 0. A test for
    // depth 0 thus skips the contents of subqueries and calls. The list matches its tokens only
    // until one is inserted or removed.
    QList<int> d(t.size());
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].kind == Punct && t[i].text == u")")
            --depth;
        d[i] = depth;
        if (t[i].kind == Punct && t[i].text == u"(")
            ++depth;
    }
    return d;
}

// SQLite takes ORDER BY only behind the last member of a compound select: the ORDER BY of a
// first member moves there.
void rewriteUnion(QList<Tok> &t)
{
    const QList<int> d = depths(t);
    QList<qsizetype> unions;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (d[i] == 0 && isKw(t[i], u"union"))
            unions.append(i);
    if (unions.isEmpty())
        return;
    // Holds the ORDER BY cut from a member. Going backwards, a member nearer the start overwrites
    // it, so the earliest ORDER BY is the one left.
    QList<Tok> moved;
    // Members from the last to the first so indexes stay valid.
    QList<qsizetype> starts{0};
    for (qsizetype u : unions)
        starts.append(u + 1);
    // An ORDER BY in the last member is already where SQLite wants it and takes precedence; those
    // cut from other members are then dropped.
    bool lastHasOrder = false;
    for (qsizetype m = starts.size() - 1; m >= 0; --m) {
        const qsizetype s = starts[m];
        const qsizetype e = m + 1 < starts.size() ? unions[m] : t.size();
        // Worked out afresh for each member, since a cut in a later member has shortened the list.
        const QList<int> dd = depths(t);
        for (qsizetype i = s; i + 1 < e; ++i) {
            if (dd[i] == 0 && isKw(t[i], u"order") && isKw(t[i + 1], u"by")) {
                if (m == starts.size() - 1) {
                    lastHasOrder = true;
                } else {
                    moved = t.mid(i, e - i);
                    t.remove(i, e - i);
                }
                break;
            }
        }
    }
    // SELECT a FROM t ORDER BY a UNION SELECT a FROM u ends as SELECT a FROM t UNION SELECT a FROM
    // u ORDER BY a.
    if (!lastHasOrder && !moved.isEmpty())
        t.append(moved);
}

// Puts a space between tokens except around a dot and between a function name and its parenthesis,
// giving "T"."a" and jet_left( "a" , 2 ). Names are quoted without exception, so a field that
// shares its name with an SQLite keyword still works.
QString render(const QList<Tok> &t)
{
    QString s;
    s.reserve(t.size() * 8);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const Tok &k = t[i];
        const bool dot = k.kind == Punct && k.text == u".";
        const bool prevDot = i > 0 && t[i - 1].kind == Punct && t[i - 1].text == u".";
        const bool call = k.kind == Punct && k.text == u"(" && i > 0 && t[i - 1].kind == Word;
        if (i > 0 && !dot && !prevDot && !call)
            s += u' ';
        switch (k.kind) {
        case Ident: s += quoteIdent(k.text); break;
        case Str: s += sqlString(k.text); break;
        default: s += k.text; break;
        }
    }
    return s;
}

QList<Tok> translateTokens(const QString &jetSql, bool *distinctRowOut = nullptr)
{
    QString limit;
    bool distinctRow = false;
    QList<Tok> t = convert(lex(jetSql), limit, distinctRow);
    if (distinctRowOut)
        *distinctRowOut = distinctRow;
    // Semicolons at the end have to go before the rewrites, because a moved ORDER BY and the LIMIT
    // are appended at the end and would land behind them.
    while (!t.isEmpty() && t.last().kind == Punct && t.last().text == u";")
        t.removeLast();
    rewriteConcat(t);
    rewriteUnion(t);
    // Added last, since SQLite wants LIMIT behind ORDER BY, including one that rewriteUnion has
    // just moved.
    if (!limit.isEmpty()) {
        t.append({Raw, u"LIMIT"_qs});
        t.append({Num, limit});
    }
    return t;
}

} // namespace

// DISTINCTROW is simply left out on this path; the grouping that stands in for it is added by
// translateSelect alone.
QString translate(const QString &jetSql)
{
    return render(translateTokens(jetSql));
}

// Translates a single expression and lets the caller replace its field names. resolve gets the
// table (empty when unqualified) and the field. A text it returns goes in verbatim, so it has to
// be finished SQLite, quoting included; an empty return leaves the name as it was.
QString translateExpression(const QString &jetExpr,
                            const std::function<QString(const QString &, const QString &)> &resolve)
{
    QList<Tok> t = translateTokens(jetExpr);
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A name behind a dot was already offered to resolve together with its table; offering it
        // again alone could match a field of another table.
        if (t[i].kind != Ident || (i > 0 && t[i - 1].kind == Punct && t[i - 1].text == u"."))
            continue;
        const bool dotAfter = i + 2 < t.size() && t[i + 1].kind == Punct && t[i + 1].text == u"."
                              && t[i + 2].kind == Ident;
        QString rep = dotAfter ? resolve(t[i].text, t[i + 2].text) : resolve(QString(), t[i].text);
        if (rep.isEmpty())
            continue;
        const qsizetype n = dotAfter ? 3 : 1;
        t.remove(i, n);
        t.insert(i, Tok{Raw, rep});
    }
    return render(t);
}

namespace {

// For tokens straight from lex, where keywords are still Word. A bracketed name is Ident and does
// not match.
bool isWord(const Tok &t, const char16_t *w)
{
    return t.kind == Word && t.text.compare(QString::fromUtf16(w), Qt::CaseInsensitive) == 0;
}

// Splits tokens [from, to) at commas of depth 0 (relative to from).
QList<QPair<qsizetype, qsizetype>> splitTop(const QList<Tok> &t, qsizetype from, qsizetype to)
{
    // Ranges are half open. a, f(b, c) gives two parts, as the inner comma is at depth 1. An empty
    // range still gives one empty part, so callers check the length before reading a part's
    // tokens.
    QList<QPair<qsizetype, qsizetype>> parts;
    int depth = 0;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (t[i].kind != Punct)
            continue;
        if (t[i].text == u"(")
            ++depth;
        else if (t[i].text == u")")
            --depth;
        else if (depth == 0 && t[i].text == u",") {
            parts.append({start, i});
            start = i + 1;
        }
    }
    parts.append({start, to});
    return parts;
}

// True when the lexed Jet expression [from, to) gives only True, False, Null or fields through
// IIf; the fields go to fields, the Boolean literals count in literals.
bool booleanResult(const QList<Tok> &t, qsizetype from, qsizetype to, QList<QPair<QString, QString>> &fields,
                   int &literals, bool top)
{
    const qsizetype n = to - from;
    // The item itself has to be an IIf; a bare field or literal is accepted only as one of its
    // branches, where the recursion passes top as false.
    if (top && !(n >= 1 && isWord(t[from], u"iif")))
        return false;
    if (n == 1 && (isWord(t[from], u"true") || isWord(t[from], u"false"))) {
        ++literals;
        return true;
    }
    // Null fits a Boolean result but proves nothing, so it is not counted. The caller has to check
    // that at least one literal or field was found.
    if (n == 1 && isWord(t[from], u"null"))
        return true;
    const auto name = [](const Tok &k) { return (k.kind == Word || k.kind == Ident) && !isWord(k, u"iif"); };
    if (n == 1 && name(t[from])) {
        fields.append({QString(), t[from].text});
        return true;
    }
    if (n == 3 && name(t[from]) && t[from + 1].kind == Punct && t[from + 1].text == u"."
        && name(t[from + 2])) {
        fields.append({t[from].text, t[from + 2].text});
        return true;
    }
    if (n >= 4 && isWord(t[from], u"iif") && t[from + 1].kind == Punct && t[from + 1].text == u"("
        && t[to - 1].kind == Punct && t[to - 1].text == u")") {
        const auto args = splitTop(t, from + 2, to - 1);
        // The condition has to be there but is not looked at; the two result branches decide.
        // IIf(a > 1, True, T.f) gives one literal and the field T, f. On false, fields may already
        // hold entries, so the caller has to discard them.
        return args.size() == 3 && args[0].second > args[0].first
               && booleanResult(t, args[1].first, args[1].second, fields, literals, false)
               && booleanResult(t, args[2].first, args[2].second, fields, literals, false);
    }
    return false;
}

// The type Jet gives a select-list item that is one literal (a number, possibly negated, a text,
// True or False, a date), 0 for any other item. Null has no type of its own.
int literalType(const QList<Tok> &t, qsizetype from, qsizetype to)
{
    // Steps over the sign of a negated number; from is a copy, so the caller's range stays as it
    // is. A date with a minus is an expression, not a literal.
    if (to - from == 2 && t[from].kind == Punct && t[from].text == u"-" && t[from + 1].kind == Num && !t[from + 1].date)
        ++from;
    if (to - from != 1)
        return 0;
    const Tok &k = t[from];
    if (k.kind == Str)
        return Dao::dbText;
    if (isWord(k, u"true") || isWord(k, u"false"))
        return Dao::dbBoolean;
    if (k.kind != Num)
        return 0;
    if (k.date)
        return Dao::dbDate;
    // A whole number up to INT_MAX is a Long; 3000000000 exceeds that and 2.5 does not parse as
    // whole, so both are Double.
    bool whole = false;
    const qlonglong n = k.text.toLongLong(&whole);
    return whole && n <= INT_MAX ? Dao::dbLong : Dao::dbDouble;
}

// The items of the first select list, each with the column it gives: counted from the start,
// or, behind a star (whose columns are not known here), from the end.
struct ListItem {
    qsizetype from, to;  // tokens of the expression, its AS name left out
    // Counted from 0 at the start, but from 1 at the end. In SELECT a, *, b, c the item a has
    // column 0, b has 2 from the end and c has 1 from the end.
    int column;
    bool fromEnd;
};

// Works on tokens straight from lex, because convert turns True into -1 and the written form would
// be lost. Anything but a SELECT gives no items.
QList<ListItem> selectListItems(const QList<Tok> &t)
{
    QList<ListItem> items;
    if (t.isEmpty() || !isWord(t[0], u"select"))
        return items;
    qsizetype i = 1;
    if (i < t.size() && (isWord(t[i], u"distinct") || isWord(t[i], u"distinctrow")))
        ++i;
    if (i + 1 < t.size() && isWord(t[i], u"top") && t[i + 1].kind == Num) {
        i += 2;
        if (i < t.size() && isWord(t[i], u"percent"))
            ++i;
    }
    // The list ends at the first FROM outside parentheses, so the FROM of a subquery used as an
    // item is passed over. Without a FROM it runs to the end.
    qsizetype end = i;
    int depth = 0;
    for (; end < t.size(); ++end) {
        if (t[end].kind == Punct && t[end].text == u"(")
            ++depth;
        else if (t[end].kind == Punct && t[end].text == u")")
            --depth;
        else if (depth == 0 && isWord(t[end], u"from"))
            break;
    }
    const auto parts = splitTop(t, i, end);
    // Looks at the part's last token, which covers both * and T.*.
    const auto star = [&](int c) {
        return parts[c].second > parts[c].first && t[parts[c].second - 1].kind == Punct
               && t[parts[c].second - 1].text == u"*";
    };
    int firstStar = -1, lastStar = -1;
    for (int c = 0; c < parts.size(); ++c)
        if (star(c)) {
            if (firstStar < 0)
                firstStar = c;
            lastStar = c;
        }
    for (int c = 0; c < parts.size(); ++c) {
        const bool before = firstStar < 0 || c < firstStar;
        if (!before && c <= lastStar)
            continue;  // a star, or an item between two stars
        auto [a, b] = parts[c];
        // Cuts off AS and the name behind it, so that the item's tokens are the bare expression
        // that literalType and booleanResult test.
        if (b - a >= 2 && isWord(t[b - 2], u"as"))
            b -= 2;
        items.append({a, b, before ? c : int(parts.size()) - c, !before});
    }
    return items;
}

} // namespace

// Translates a SELECT and, when its rows can be traced to records, adds one hidden column per
// table: SELECT a FROM T gives SELECT "a" , "T".rowid AS "__rowid0" FROM "T". noRowid lists, in
// lower case, the aliases that have no rowid; those get NULL instead. Text that does not qualify
// is still translated, with updatable false and no such columns.
SelectInfo translateSelect(const QString &jetSql, const QStringList &noRowid)
{
    SelectInfo info;
    bool distinctRow = false;
    QList<Tok> t = translateTokens(jetSql, &distinctRow);
    const QList<int> d = depths(t);
    info.updatable = !t.isEmpty() && isKw(t[0], u"select");
    qsizetype from = -1;
    qsizetype fromEnd = t.size();
    for (qsizetype i = 0; i < t.size() && info.updatable; ++i) {
        // Only the outermost level counts: a GROUP BY or UNION inside a subquery does not stop the
        // outer rows from belonging to records.
        if (d[i] != 0)
            continue;
        if (isKw(t[i], u"union") || isKw(t[i], u"group") || isKw(t[i], u"having")
            || (i == 1 && isKw(t[i], u"distinct")))
            info.updatable = false;
        else if (from < 0 && isKw(t[i], u"from"))
            from = i;
        else if (from >= 0 && fromEnd == t.size()
                 && (isKw(t[i], u"where") || isKw(t[i], u"order") || isKw(t[i], u"limit")))
            fromEnd = i;
        // An aggregate in the select list merges records even without GROUP BY. First and Last are
        // caught too, since convert has renamed them min and max.
        if (from < 0 && t[i].kind == Word) {
            const QString f = t[i].text.toLower();
            if (f == u"count" || f == u"sum" || f == u"min" || f == u"max" || f == u"avg")
                info.updatable = false;
        }
    }
    if (from < 0)
        info.updatable = false;
    if (info.updatable) {
        // Tables stand after FROM, a comma, JOIN or an opening parenthesis of the FROM clause;
        // ON conditions are skipped.
        bool expectTable = true;
        // Depth of the ON being skipped, or -1 outside one. Names in a condition, such as A.x,
        // would otherwise be looked at as tables.
        int onDepth = -1;
        for (qsizetype i = from + 1; i < fromEnd; ++i) {
            const Tok &k = t[i];
            if (onDepth >= 0) {
                // A condition ends at a comma or join word on its own level, or when the depth
                // drops. In (A INNER JOIN B ON A.x = B.x) INNER JOIN C the ON is at depth 1 and
                // the closing parenthesis at 0. The ending token then goes on to the tests below,
                // which may expect a table after it.
                if (d[i] < onDepth || (d[i] == onDepth && (k.text == u"," || isKw(k, u"join")
                                                           || isKw(k, u"inner") || isKw(k, u"left")
                                                           || isKw(k, u"right")))) {
                    onDepth = -1;
                } else {
                    continue;
                }
            }
            if (isKw(k, u"on")) {
                onDepth = d[i];
                expectTable = false;
                continue;
            }
            if (k.kind == Punct && (k.text == u"," || k.text == u"(")) {
                expectTable = true;
                continue;
            }
            if (isKw(k, u"join")) {
                expectTable = true;
                continue;
            }
            // Rows of a subquery in FROM have no stored table directly behind them, so there is no
            // rowid to ask for.
            if (isKw(k, u"select")) {
                info.updatable = false;
                break;
            }
            // tables and aliases grow together, and the position k links them to hasRowid and
            // __rowid k. FROM T AS x, U gives the tables T, U and the aliases x, U; a table
            // without an alias is listed under its own name.
            if (expectTable && k.kind == Ident) {
                QString alias = k.text;
                qsizetype j = i + 1;
                if (j < fromEnd && isKw(t[j], u"as"))
                    ++j;
                if (j < fromEnd && t[j].kind == Ident) {
                    alias = t[j].text;
                    i = j;
                }
                info.tables.append(k.text);
                info.aliases.append(alias);
                expectTable = false;
            }
        }
        if (info.tables.isEmpty())
            info.updatable = false;
    }
    if (info.updatable && distinctRow) {
        // DISTINCTROW: one row per combination of the records whose fields are selected, so
        // tables joined only for the condition add no copies.
        QSet<QString> selected;
        // Set when a selected field cannot be tied to one table, by a bare * or an unqualified
        // name. The grouping is then left out, as grouping by too few tables would lose rows.
        bool all = false;
        for (qsizetype i = 1; i < from && !all; ++i) {
            if (t[i].kind == Punct && t[i].text == u"*" && !(i > 0 && t[i - 1].text == u"."))
                all = true;
            if (t[i].kind != Ident || (i > 0 && t[i - 1].kind == Punct && t[i - 1].text == u"."))
                continue;
            // A name followed by a dot is a table or alias, which covers T.x and T.* alike.
            if (i + 1 < from && t[i + 1].kind == Punct && t[i + 1].text == u".")
                selected.insert(t[i].text.toLower());
            else if (!(i > 0 && isKw(t[i - 1], u"as")))
                all = true;  // an unqualified field: its table is not known here
        }
        // The aliases to group by. One of them without a rowid makes the whole grouping
        // impossible, which keyed records.
        QStringList keys;
        bool keyed = true;
        for (qsizetype k = 0; k < info.aliases.size(); ++k)
            if (selected.contains(info.aliases[k].toLower())) {
                keys << info.aliases[k];
                keyed = keyed && !noRowid.contains(info.aliases[k].toLower());
            }
        // Grouping is useful only when some table is joined without being selected. With A.x
        // selected from A joined to B, GROUP BY "A".rowid leaves one row per record of A, however
        // many records of B match.
        if (!all && keyed && !keys.isEmpty() && keys.size() < info.aliases.size()) {
            const QList<int> dd = depths(t);
            // GROUP BY has to stand behind WHERE and before ORDER BY or LIMIT; with neither of
            // those it goes to the end.
            qsizetype at = t.size();
            for (qsizetype i = fromEnd; i < t.size(); ++i)
                if (dd[i] == 0 && (isKw(t[i], u"order") || isKw(t[i], u"limit"))) {
                    at = i;
                    break;
                }
            QList<Tok> group{Tok{Raw, u"GROUP"_qs}, Tok{Raw, u"BY"_qs}};
            for (qsizetype k = 0; k < keys.size(); ++k) {
                if (k)
                    group << Tok{Punct, u","_qs};
                group << Tok{Ident, keys[k]} << Tok{Punct, u"."_qs} << Tok{Raw, u"rowid"_qs};
            }
            // The insertion point is at or behind the end of the FROM clause, so the index in from
            // still holds for the rowid columns put in below.
            for (qsizetype k = 0; k < group.size(); ++k)
                t.insert(at + k, group[k]);
        }
    }
    if (info.updatable) {
        QList<Tok> extra;
        for (qsizetype k = 0; k < info.aliases.size(); ++k) {
            // A table without a rowid still gets a column, filled with NULL, so that __rowid k
            // belongs to alias k throughout.
            const bool has = !noRowid.contains(info.aliases[k].toLower());
            info.hasRowid << has;
            extra << Tok{Punct, u","_qs};
            if (has)
                extra << Tok{Ident, info.aliases[k]} << Tok{Punct, u"."_qs} << Tok{Raw, u"rowid"_qs};
            else
                extra << Tok{Raw, u"NULL"_qs};
            extra << Tok{Raw, u"AS"_qs} << Tok{Ident, u"__rowid"_qs + QString::number(k)};
        }
        // Inserted right before FROM, behind the written columns, so columns counted from the
        // start keep their places. booleanItems and literalItems counted from the end refer to the
        // written list and leave these hidden columns out.
        for (qsizetype k = 0; k < extra.size(); ++k)
            t.insert(from + k, extra[k]);
    }
    info.sql = render(t);
    // Lexed again from the source, since t holds converted tokens in which True is already the
    // number -1.
    const QList<Tok> written = lex(jetSql);
    for (const ListItem &item : selectListItems(written)) {
        SelectInfo::BooleanItem b;
        b.column = item.column;
        b.fromEnd = item.fromEnd;
        int literals = 0;
        // Rejects IIf(x, Null, Null), which passes booleanResult without naming a literal or a
        // field that would make it Boolean.
        if (booleanResult(written, item.from, item.to, b.fields, literals, true) && (literals > 0 || !b.fields.isEmpty()))
            info.booleanItems.append(b);
        if (const int type = literalType(written, item.from, item.to))
            info.literalItems.append({item.column, item.fromEnd, type});
    }
    return info;
}

// --- Safe values -------------------------------------------------------------------------------

QString quote(const QString &value)
{
    // Makes a Jet text literal that lex reads back to the same value: say "hi" becomes "say
    // ""hi""".
    QString q = value;
    q.replace(u'"', u"\"\""_qs);
    return u'"' + q + u'"';
}

// A wildcard in brackets matches itself, so 50* becomes 50[*]. This has to happen before the
// caller adds wildcards of its own, or those would be escaped too.
QString escapeLike(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            out += u'[' + QString(c) + u']';
        else
            out += c;
    }
    return out;
}

// Escapes first, then adds the stars, then quotes: a#1 becomes "*a[#]1*".
QString quoteLikeContains(const QString &value)
{
    return quote(u'*' + escapeLike(value) + u'*');
}

// Writes the month first with slashes, the order parseDate assumes for slashes whatever the system
// locale. 5 March 2024, 9:07 gives #3/5/2024 09:07:00#; fractions of a second are dropped.
QString quoteDate(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return QStringLiteral("#%1/%2/%3 %4:%5:%6#")
        .arg(d.month())
        .arg(d.day())
        .arg(d.year())
        .arg(t.hour(), 2, 10, QChar(u'0'))
        .arg(t.minute(), 2, 10, QChar(u'0'))
        .arg(t.second(), 2, 10, QChar(u'0'));
}

// The inverse of the bracket case in lex: a]b becomes [a]]b].
QString bracket(const QString &name)
{
    QString q = name;
    q.replace(u']', u"]]"_qs);
    return u'[' + q + u']';
}

// Reads a date, a time or both, and writes vbDate only on success. Used for # literals in lex and
// for text passed to the numeric and date functions.
bool parseDate(const QString &text, double &vbDate)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{1,4})([/.\-])(\d{1,2})\2(\d{1,4}))?\s*(?:(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const auto m = re.match(text);
    // Both halves of the pattern are optional, so blank text matches as well and has to be turned
    // away here.
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(5).isEmpty()))
        return false;
    // A time alone falls on this day, the zero day of VB dates, so its value is just the fraction
    // of a day.
    QDate date(1899, 12, 30);
    if (!m.captured(1).isEmpty()) {
        const int a = m.captured(1).toInt(), b = m.captured(3).toInt(), c = m.captured(4).toInt();
        const QString sep = m.captured(2);
        int y, mo, dd;
        // Digits and separator decide the order: 2024-03-04 is year first, 3/4/2024 is March 4,
        // and 3.4.2024 or 3-4-2024 is 3 April.
        if (m.captured(1).size() == 4) {
            y = a, mo = b, dd = c;
        } else if (sep == u"/") {
            mo = a, dd = b, y = c;
        } else {
            dd = a, mo = b, y = c;
        }
        // Years of one or two digits get a century: 29 becomes 2029 and 30 becomes 1930. A year
        // written first has four digits and is left alone.
        if (m.captured(4).size() <= 2 && m.captured(1).size() != 4)
            y += y < 30 ? 2000 : 1900;
        date = QDate(y, mo, dd);
        if (!date.isValid())
            return false;
    }
    QTime time(0, 0);
    if (!m.captured(5).isEmpty()) {
        int h = m.captured(5).toInt();
        const QString ampm = m.captured(8).toLower();
        // 1 PM becomes 13 while 12 PM stays 12; 12 AM becomes 0. Missing seconds are captured as
        // empty and read as 0.
        if (ampm == u"pm" && h < 12)
            h += 12;
        if (ampm == u"am" && h == 12)
            h = 0;
        time = QTime(h, m.captured(6).toInt(), m.captured(7).toInt());
        if (!time.isValid())
            return false;
    }
    vbDate = Vb::ToVbDate(QDateTime(date, time));
    return true;
}

// --- Functions registered in SQLite -----------------------------------------------------------

namespace {

QString text(sqlite3_value *v)
{
    // The text has to be fetched before its length: sqlite3_value_text may convert the value, and
    // sqlite3_value_bytes then gives the size of that UTF-8 form.
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because u is destroyed on
    // return.
    sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// Runs f, turning a VbError into an SQL error.
template <typename F>
void guarded(sqlite3_context *ctx, F f)
{
    // A C++ exception must not travel through SQLite's C frames, so the error ends here and its
    // description becomes the message of the failing statement.
    try {
        f();
    } catch (const Vb::VbError &e) {
        const QByteArray m = e.description().toUtf8();
        sqlite3_result_error(ctx, m.constData(), static_cast<int>(m.size()));
    }
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i]))
            return true;
    return false;
}

// Gives a value as a number. Text is tried as a number first and as a date second, so "2.5" gives
// 2.5 and "1/2/2024" a date value; anything else raises a type mismatch. Call it inside guarded,
// after testing for NULL.
double number(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: {
        const QString s = text(v).trimmed();
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok)
            return d;
        double date = 0;
        if (parseDate(s, date))
            return date;
        Vb::raise(Vb::errTypeMismatch);
    }
    }
}

// Dates are held as plain numbers, and number already reads text dates, so no separate conversion
// is needed.
double dateOf(sqlite3_value *v)
{
    return number(v);
}

// Returns -1 for True, the value convert writes for the literal.
void fnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_int(ctx, isNull(argv[0]) ? -1 : 0);
}

void fnCDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { sqlite3_result_double(ctx, dateOf(argv[0])); });
}

// Registered with two and three arguments. A mode of 1 compares as text; any other mode, or none,
// is binary.
void fnStrComp(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const int mode = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
    sqlite3_result_int(ctx, Vb::StrComp(text(argv[0]), text(argv[1]),
                                        mode == 1 ? Vb::vbTextCompare : Vb::vbBinaryCompare));
}

void fnLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { resultText(ctx, Vb::Left(text(argv[0]), sqlite3_value_int(argv[1]))); });
}

void fnRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(2, argv))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { resultText(ctx, Vb::Right(text(argv[0]), sqlite3_value_int(argv[1]))); });
}

// argc tells the two registered forms apart; -1 stands for a length that was not given.
void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        resultText(ctx, Vb::Mid(text(argv[0]), sqlite3_value_int(argv[1]),
                                argc > 2 ? sqlite3_value_int(argv[2]) : -1));
    });
}

void fnInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        // With two arguments these are the text and the text sought, searched from position 1.
        // With three or four, a start position comes first and everything shifts by one, the mode
        // being last.
        if (argc == 2) {
            sqlite3_result_int(ctx, Vb::InStr(1, text(argv[0]), text(argv[1])));
            return;
        }
        const int mode = argc > 3 ? sqlite3_value_int(argv[3]) : 0;
        sqlite3_result_int(ctx, Vb::InStr(sqlite3_value_int(argv[0]), text(argv[1]), text(argv[2]),
                                          mode == 1 ? Vb::vbTextCompare : Vb::vbBinaryCompare));
    });
}

// Counts UTF-16 units of the decoded text, not stored bytes, so é counts as 1. A number is
// measured by its text form.
void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, static_cast<int>(text(argv[0]).size()));
}

// Taking F as a template argument gives SQLite a separate plain callback for each VB text
// function, without any user data to pass along.
template <QString (*F)(const QString &)>
void fnText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, F(text(argv[0])));
}

// Passes the chosen value on untouched, so its storage type survives. Null without a replacement
// gives empty text; SQLITE_STATIC is enough there, as a string literal outlives the call.
void fnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (!isNull(argv[0]))
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, Vb::Val(text(argv[0])));
}

// Goes by storage type: integers stay 64 bits wide instead of passing through a double, which
// would lose digits of large ones. Text is returned as it is.
void fnCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return resultText(ctx, Vb::CStr(static_cast<qint64>(sqlite3_value_int64(argv[0]))));
    case SQLITE_FLOAT: return resultText(ctx, Vb::CStr(sqlite3_value_double(argv[0])));
    default: return sqlite3_result_value(ctx, argv[0]);
    }
}

void fnCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { sqlite3_result_int64(ctx, Vb::CLng(number(argv[0]))); });
}

void fnCInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { sqlite3_result_int(ctx, Vb::CInt(number(argv[0]))); });
}

void fnCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { sqlite3_result_double(ctx, number(argv[0])); });
}

// Any value other than 0 becomes -1, so 0.5 is True as well. Text goes through number, and text
// that is no number or date fails the statement.
void fnCBool(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] { sqlite3_result_int(ctx, number(argv[0]) != 0 ? -1 : 0); });
}

void fnNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_double(ctx, Vb::Now());
}

// Cutting off the fraction leaves midnight of the current day.
void fnDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_double(ctx, std::floor(Vb::Now()));
}

// Part 0 is the year, 1 the month and any other value the day. Text dates work too, as dateOf
// parses them.
template <int Part>
void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        const QDate d = Vb::FromVbDate(dateOf(argv[0])).date();
        sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
    });
}

// X LIKE Y calls like(Y, X): Jet wildcards, compared as text.
void fnLike(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    guarded(ctx, [&] {
        // argv[0] is the pattern and argv[1] the text, hence the swapped order. The result is 1,
        // as with SQLite's own comparisons, not Jet's -1.
        sqlite3_result_int(ctx, Vb::Like(text(argv[1]), text(argv[0]), Vb::vbTextCompare) ? 1 : 0);
    });
}

// The Jet text collation: Vb::TextCompare, with ASCII compared in place.
int collate(void *, int na, const void *pa, int nb, const void *pb)
{
    // Must give the same order for the same texts at all times: SQLite keeps an index sorted by
    // its collation, and one built under another order would give wrong lookups.
    const auto *a = static_cast<const unsigned char *>(pa);
    const auto *b = static_cast<const unsigned char *>(pb);
    const int n = std::min(na, nb);
    int i = 0;
    for (; i < n; ++i) {
        // Folds both bytes to lower case, so Abc and abD differ first at c and d and give -1. The
        // loop stops at the first non-ASCII byte on either side.
        unsigned char ca = a[i], cb = b[i];
        if (ca >= 0x80 || cb >= 0x80)
            break;
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The common part is equal, so the shorter text sorts first: ab comes before abc.
    if (i == n)
        return na == nb ? 0 : na < nb ? -1 : 1;
    // The bytes passed so far are all ASCII, so i is at a character boundary in both texts and the
    // tails decode correctly.
    return Vb::TextCompare(QString::fromUtf8(reinterpret_cast<const char *>(a + i), na - i),
                           QString::fromUtf8(reinterpret_cast<const char *>(b + i), nb - i));
}

// SQLite may evaluate a deterministic function once for constant arguments and reuse the result,
// so a function that depends on the clock has to pass false.
void add(sqlite3 *db, const char *name, int args, void (*f)(sqlite3_context *, int, sqlite3_value **),
         bool deterministic = true)
{
    sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0),
                               nullptr, f, nullptr, nullptr, nullptr);
}

} // namespace

// Run this on a connection before using translated SQL on it. The names have to match the values
// in functions(), and each argument count is registered separately; a call with another count is
// refused by SQLite.
void registerFunctions(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    add(db, "jet_isnull", 1, fnIsNull);
    add(db, "jet_cdate", 1, fnCDate);
    add(db, "jet_strcomp", 2, fnStrComp);
    add(db, "jet_strcomp", 3, fnStrComp);
    add(db, "jet_left", 2, fnLeft);
    add(db, "jet_right", 2, fnRight);
    add(db, "jet_mid", 2, fnMid);
    add(db, "jet_mid", 3, fnMid);
    add(db, "jet_instr", 2, fnInStr);
    add(db, "jet_instr", 3, fnInStr);
    add(db, "jet_instr", 4, fnInStr);
    add(db, "jet_len", 1, fnLen);
    add(db, "jet_ucase", 1, fnText<Vb::UCase>);
    add(db, "jet_lcase", 1, fnText<Vb::LCase>);
    add(db, "jet_trim", 1, fnText<Vb::Trim>);
    add(db, "jet_ltrim", 1, fnText<Vb::LTrim>);
    add(db, "jet_rtrim", 1, fnText<Vb::RTrim>);
    add(db, "jet_nz", 1, fnNz);
    add(db, "jet_nz", 2, fnNz);
    add(db, "jet_val", 1, fnVal);
    add(db, "jet_cstr", 1, fnCStr);
    add(db, "jet_clng", 1, fnCLng);
    add(db, "jet_cint", 1, fnCInt);
    add(db, "jet_cdbl", 1, fnCDbl);
    add(db, "jet_cbool", 1, fnCBool);
    add(db, "jet_now", 0, fnNow, false);
    add(db, "jet_date", 0, fnDate, false);
    add(db, "jet_year", 1, fnDatePart<0>);
    add(db, "jet_month", 1, fnDatePart<1>);
    add(db, "jet_day", 1, fnDatePart<2>);
    // Takes the place of SQLite's built-in LIKE on this connection, so the operator follows Jet
    // wildcards (* and ?) instead of % and _.
    add(db, "like", 2, fnLike);
}

} // namespace JetSql
