/*
 * Brings a business card into the address book tables and writes an export record out as a card
 * file. On import, run loads the card into m_card, finds or adds the person, then stores photo,
 * addresses, organisation, job and employee, and after them the links, e-mails, phones, pages and
 * project. One Import carries the identifiers from step to step, so the order matters: later steps
 * choose their owners from what earlier ones found. An error from a table ends the import, and no
 * step takes back rows added before it. Export fills a VCard and leaves the writing to its Save.
 */
#include "Lomdex/VcardOperation.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexTypes.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/cImage.h"
#include "Lomdex/cJpeg.h"
#include "Lomdex/dbPhoto.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/windows/cSelectOption.h"

#include <QGuiApplication>
#include <QScreen>

using Dao::DataControl;
using Dao::Recordset;
using NullConv::lngConvNull;
using NullConv::NullConvLng;
using NullConv::NullConvStr;
using NullConv::strConvNull;

namespace {

const QString kContext = QStringLiteral("LOMDEX.Dll: VcardOperation.ImportFromVCF");

QString S(const char *text) { return QString::fromUtf8(text); }

bool blank(const QString &text) { return text.trimmed().isEmpty(); }

// The text as its column can hold it.
QString fit(const QString &text, int width) { return text.left(width); }

// A control the caller did not set becomes error 91, which ImportFromVCF shows. A step with
// nothing to store returns before it asks for its control, so DataPhoto, for example, may stay
// unset for a card without a picture.
DataControl &need(DataControl *c)
{
    if (!c)
        Vb::raise(91);
    return *c;
}

// Text goes through JetSql::quote because a name from a card may hold quotes of its own. The
// brackets are needed for field names with a blank, such as Owner ID.
QString eq(const QString &field, const QString &text) { return u'[' + field + QStringLiteral("]=") + JetSql::quote(text); }
QString eq(const QString &field, qint32 n) { return u'[' + field + QStringLiteral("]=") + QString::number(n); }
QString eqOrNull(const QString &field, const QString &text)
{
    // A blank part of a name may be stored as Null or as empty text. Comparing a field with a
    // value is not true for Null, so both forms are asked for.
    if (blank(text))
        return QStringLiteral("([") + field + QStringLiteral("] Is Null Or [") + field + QStringLiteral("]=\"\")");
    return eq(field, text);
}

// The first row meeting the criterion; False when the control holds no rows or none meets it.
bool findFirst(DataControl &c, const QString &criteria)
{
    Recordset &rs = c.recordset();
    // eof and bof together mean no rows, and then there is no first row to move to. After a hit
    // the recordset stands on the found row, from which the callers read the identifier.
    if (!rs.isValid() || !rs.isOpen() || (rs.eof() && rs.bof()))
        return false;
    rs.MoveFirst();
    rs.FindFirst(criteria);
    return !rs.NoMatch();
}

} // namespace

void VcardOperation::ImportFromVCF(const QString &Project, bool InsArcPrj, const QString &FilePath)
{
    try {
        run(Project, InsArcPrj, FilePath);
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, kContext);
    }
}

// Lends the photo control to the import: one without a record source is bound to Photo first, and
// the former source is set again afterwards. True means that this binding was made; it says
// nothing about whether a card was imported.
bool VcardOperation::ImportForWindow(const QString &Project, bool InsArcPrj)
{
    if (!DataPhoto) {
        ImportFromVCF(Project, InsArcPrj, QString());
        return false;
    }
    const QString remembered = DataPhoto->RecordSource();
    bool bound = false;
    try {
        if (remembered.isEmpty()) {
            Lomdex::bind(*DataPhoto, QStringLiteral("Photo"));
            bound = true;
        }
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, kContext);
        return false;
    }
    ImportFromVCF(Project, InsArcPrj, QString());
    try {
        // Reached after a failed import too, since ImportFromVCF deals with VbError itself.
        DataPhoto->setRecordSource(remembered);
        DataPhoto->Refresh();
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, kContext);
    }
    return bound;
}

// Choices count from 1, and the first is preselected. A caller that passes no pointer for
// cancelled, as importOrganisation does, goes by the value alone.
int VcardOperation::choose(const QStringList &options, const QString &prompt, bool *cancelled)
{
    cSelectOption picker;
    for (const QString &o : options)
        picker.AddOption(o);
    picker.Value = 1;
    picker.Prompt = prompt;
    picker.Title = S("Выбор действия");
    float left = 0, top = 0;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        left = float(Forms::Twips::fromPixelsX(screen->geometry().width()) / 2);
        top = float(Forms::Twips::fromPixelsY(screen->geometry().height()) / 2);
    }
    picker.Show(1, nullptr, left, top);
    if (cancelled)
        *cancelled = picker.Cancel;
    return picker.Value;
}

void VcardOperation::run(const QString &project, bool inArchive, const QString &filePath)
{
    if (!loadCard(filePath))
        return;
    Import im;
    if (!choosePerson(im))
        return;
    importPhoto(im);
    importAddresses();
    // A job row needs its organisation's identifier, so a title on a card without an organisation
    // is not stored.
    if (importOrganisation(im))
        importJobAndEmployee(im);
    linkAddresses(im);
    // E-mails come before phones and pages because ownerOf may set im.office to a placeholder
    // employee. An e-mail stored after that would go to the placeholder instead of the person.
    importEmails(im);
    importPhonesAndWebPages(im);
    linkProject(im, project, inArchive);
}

bool VcardOperation::loadCard(const QString &filePath)
{
    if (m_card.Load(filePath))
        return true;
    if (!m_card.errorText().isEmpty())
        Lomdex::MsgBox(m_card.errorText(), Boxes::vbExclamation);
    return false;
}

bool VcardOperation::choosePerson(Import &im)
{
    // Cut to the column width before the search, so that a name longer than 50 characters is
    // compared in the form in which it is stored and finds its row again on a second import.
    const QString family = fit(m_card.FamilyName, 50), given = fit(m_card.GivenName, 50),
                  additional = fit(m_card.AdditionalNames, 50);
    DataControl &persons = need(DataPersonal);
    // The columns take the family name as FirstName, the given name as MiddleName and the
    // additional name as SurName. The search and the new row below must keep the same pairing.
    if (findFirst(persons, eqOrNull(QStringLiteral("FirstName"), family) + QStringLiteral(" And ") +
                               eqOrNull(QStringLiteral("MiddleName"), given) + QStringLiteral(" And ") +
                               eqOrNull(QStringLiteral("SurName"), additional))) {
        bool cancelled = true;
        const int choice =
            choose({S("Добавить недостающие сведения"), S("Создать новую персону")},
                   S("В Адресной книге уже есть ") + NullConvStr(persons.recordset().value(QStringLiteral("FullName"))),
                   &cancelled);
        // Cancelling here ends the import before any row is written.
        if (cancelled)
            return false;
        if (choice == 1) {
            im.person = NullConvLng(persons.recordset().value(QStringLiteral("Personal ID")));
            // Tells linkProject to add no project row.
            im.completing = true;
            return true;
        }
    }
    Recordset &rs = persons.recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("FullName"), strConvNull(fit(m_card.FormattedName, 255)));
    rs.setValue(QStringLiteral("FirstName"), strConvNull(family));
    rs.setValue(QStringLiteral("MiddleName"), strConvNull(given));
    rs.setValue(QStringLiteral("SurName"), strConvNull(additional));
    // Read while the new row is still being edited: after Update, DAO returns to the row that was
    // current before AddNew, and its identifier would be another person's.
    im.person = NullConvLng(rs.value(QStringLiteral("Personal ID")));
    rs.Update();
    persons.Refresh();
    return true;
}

void VcardOperation::importPhoto(const Import &im)
{
    if (m_card.PhotoData.isEmpty() || im.person < 1)
        return;
    DataControl &photos = need(DataPhoto);
    // Decoded before anything is written, so an unreadable picture costs a message and no row, and
    // the rest of the import goes on.
    const QImage picture = cImage::readPicture(m_card.PhotoData);
    if (picture.isNull()) {
        Lomdex::MsgBox(S("Недопустимый формат изображения"), Boxes::vbExclamation);
        return;
    }
    Recordset &rs = photos.recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("Personal ID"), im.person);
    rs.setValue(QStringLiteral("Photo"), dbPhoto::toBmp(picture));
    rs.Update();
    if (picPhoto)
        *picPhoto = picture;
    photos.Refresh();
}

void VcardOperation::importAddresses()
{
    VCardValueList parts;
    for (VCardAddress &a : m_card.Addresses) {
        qint32 parent = 0;
        // tag and parent go down the levels together: each level found or added is the parent of
        // the next, and tag ends as the deepest. Blank levels are skipped, so a street without a
        // locality hangs under the region or the country. Without any level tag stays 0.
        a.tag = 0;
        if (!blank(a.country))
            a.tag = parent = FindOrAddAddress(a.country, 0, parent);
        if (!blank(a.region)) {
            parts.Clear();
            parts.Parse(a.region, QStringLiteral(","));
            // A comma list makes a chain, not neighbours: region "A,B" puts B under A, both at
            // level 1.
            for (qint32 k = 1; k <= parts.Count(); ++k)
                a.tag = parent = FindOrAddAddress(parts.Item(k), 1, parent);
        }
        if (!blank(a.locality))
            a.tag = parent = FindOrAddAddress(a.locality, 2, parent);
        if (!blank(a.street)) {
            parts.Clear();
            parts.Parse(a.street, QStringLiteral(","));
            // "A,5,12" stores A at level 3, 5 at level 4 under it and 12 at level 5 under that;
            // further parts go deeper, still at level 5.
            for (qint32 k = 1; k <= parts.Count(); ++k)
                a.tag = parent = FindOrAddAddress(parts.Item(k), k == 1 ? 3 : k == 2 ? 4 : 5, parent);
        }
        if (!blank(a.extended)) {
            parts.Clear();
            parts.Parse(a.extended, QStringLiteral(","));
            for (qint32 k = 1; k <= parts.Count(); ++k)
                a.tag = parent = FindOrAddAddress(parts.Item(k), 5, parent);
        }
    }
}

// The first name is the top organisation and each further one a unit of the one before: A, B, C
// gives B the parent A and C the parent B. topOrg keeps the first identifier and currentOrg ends
// as the deepest.
bool VcardOperation::importOrganisation(Import &im)
{
    const QStringList &orgs = m_card.Organization;
    if (orgs.isEmpty())
        return false;
    DataControl &org = need(DataOrg);
    qint32 parent = 0;
    for (int k = 1; k <= orgs.size(); ++k) {
        const QString name = fit(orgs.at(k - 1), 255);
        // A top organisation may have its parent stored as 0 or as Null, so either is accepted.
        const QString parentCrit = parent == 0 ? QStringLiteral("([Parent ID]=0 Or [Parent ID] Is Null)")
                                               : eq(QStringLiteral("Parent ID"), parent);
        // The name as it stands: an empty level never matches a nameless organisation.
        bool found = findFirst(org, eq(QStringLiteral("Organization"), name) + QStringLiteral(" And ") + parentCrit);
        // The question is put for the top name; units below it are reused without asking. After
        // choice 2 the parent is a new identifier, so no existing unit matches it and the units
        // are added anew as well.
        if (found && k == 1) {
            const int choice = choose(
                {S("Дополнить данные об организации"), S("Создать новую организацию с тем же именем")},
                S("В Адресной книге уже есть организация ") +
                    NullConvStr(org.recordset().value(QStringLiteral("Organization"))),
                nullptr);
            if (choice == 2)
                found = false;
        }
        if (found) {
            parent = im.currentOrg = NullConvLng(org.recordset().value(QStringLiteral("Organization ID")));
        } else {
            Recordset &rs = org.recordset();
            Lomdex::settle(rs);
            rs.AddNew();
            rs.setValue(QStringLiteral("Organization"), strConvNull(name));
            rs.setValue(QStringLiteral("Parent ID"), lngConvNull(parent));
            parent = im.currentOrg = NullConvLng(rs.value(QStringLiteral("Organization ID")));
            rs.Update();
            org.Refresh();
        }
        if (k == 1)
            im.topOrg = im.currentOrg;
    }
    org.Refresh();
    // Work data belongs to the deepest unit unless importJobAndEmployee replaces this owner.
    im.office = {im.currentOrg, oOrganization_ID};
    return true;
}

// Narrows im.office from the organisation to the job and then to the employee, who becomes the
// owner of e-mails, work phones and work pages. With a blank title the organisation stays the
// owner.
void VcardOperation::importJobAndEmployee(Import &im)
{
    const QString title = fit(m_card.Title, 255);
    if (blank(title))
        return;
    DataControl &jobs = need(DataJobTitle);
    qint32 job = 0;
    if (findFirst(jobs, eq(QStringLiteral("JobTitle"), title) + QStringLiteral(" And ") +
                            eq(QStringLiteral("Organization ID"), im.currentOrg))) {
        job = NullConvLng(jobs.recordset().value(QStringLiteral("Job ID")));
    } else {
        Recordset &rs = jobs.recordset();
        Lomdex::settle(rs);
        rs.AddNew();
        rs.setValue(QStringLiteral("JobTitle"), title);
        rs.setValue(QStringLiteral("Organization ID"), im.currentOrg);
        job = NullConvLng(rs.value(QStringLiteral("Job ID")));
        rs.Update();
        jobs.Refresh();
    }
    im.office = {job, oJob_ID};
    DataControl &emp = need(DataEmployee);
    qint32 employee = 0;
    // An employee row that already joins this person and job is reused, so importing the card
    // again adds no second one.
    if (findFirst(emp, eq(QStringLiteral("Personal ID"), im.person) + QStringLiteral(" And ") +
                           eq(QStringLiteral("Job ID"), job))) {
        employee = NullConvLng(emp.recordset().value(QStringLiteral("Employee ID")));
    } else {
        Recordset &rs = emp.recordset();
        Lomdex::settle(rs);
        rs.AddNew();
        rs.setValue(QStringLiteral("Job ID"), lngConvNull(job));
        rs.setValue(QStringLiteral("Personal ID"), lngConvNull(im.person));
        employee = NullConvLng(rs.value(QStringLiteral("Employee ID")));
        rs.Update();
        emp.Refresh();
    }
    im.office = {employee, oEmployees_ID};
}

// Home addresses to the person, work ones to the top organisation (to the person when the card
// names none); an item without any level links nothing.
void VcardOperation::linkAddresses(const Import &im)
{
    if (m_card.Addresses.isEmpty())
        return;
    DataControl &links = need(DataAddressesOwners);
    for (const VCardAddress &a : m_card.Addresses) {
        if (a.tag == 0)
            continue;
        // An address goes to the top organisation even when im.office has been narrowed to a unit,
        // a job or an employee.
        Owner owner = a.kind == 1 || im.topOrg == 0 ? Owner{im.person, oPersonal_ID} : Owner{im.topOrg, oOrganization_ID};
        // An address already linked to this owner is left alone, so completing a person does not
        // double the link.
        if (findFirst(links, eq(QStringLiteral("Address ID"), a.tag) + QStringLiteral(" And ") +
                                 eq(QStringLiteral("Owner ID"), owner.id) + QStringLiteral(" And ") +
                                 eq(QStringLiteral("OwnerType"), owner.type)))
            continue;
        Recordset &rs = links.recordset();
        Lomdex::settle(rs);
        rs.AddNew();
        rs.setValue(QStringLiteral("Address ID"), a.tag);
        rs.setValue(QStringLiteral("Owner ID"), lngConvNull(owner.id));
        rs.setValue(QStringLiteral("OwnerType"), owner.type);
        rs.Update();
    }
    links.Refresh();
}

void VcardOperation::importEmails(const Import &im)
{
    if (m_card.Emails.isEmpty())
        return;
    const Owner owner = im.office.id >= 1 ? im.office : Owner{im.person, oPersonal_ID};
    for (const QString &e : m_card.Emails)
        AddSharedResource(fit(e, 255), rsEmail, owner);
    refreshResources();
}

// Home phones and pages belong to the person; work ones to the office, made as a placeholder
// employee record when the card names no organisation.
VcardOperation::Owner VcardOperation::ownerOf(Import &im, qint32 kind)
{
    if (kind != 2)
        return Owner{im.person, oPersonal_ID};
    // The placeholder is kept in im.office, so a second work phone or page uses the same employee
    // instead of making another.
    if (im.office.id == 0)
        im.office = {AddPlaceholderEmployee(im.person), oEmployees_ID};
    return im.office;
}

// A phone is its owner's own; a web page is shared by all who have it.
void VcardOperation::importPhonesAndWebPages(Import &im)
{
    if (!m_card.Phones.isEmpty()) {
        for (const VCardPhone &p : m_card.Phones)
            AddOwnResource(fit(p.number, 255), rsPhone, ownerOf(im, p.kind));
        refreshResources();
    }
    if (!m_card.Urls.isEmpty()) {
        for (const VCardUrl &u : m_card.Urls)
            AddSharedResource(fit(u.address, 255), rsWebPage, ownerOf(im, u.kind));
        refreshResources();
    }
}

void VcardOperation::refreshResources()
{
    need(DataRes).Refresh();
    need(DataResOwners).Refresh();
}

// A person completed from the card keeps the projects it has.
void VcardOperation::linkProject(const Import &im, const QString &project, bool inArchive)
{
    if (blank(project) || im.completing)
        return;
    DataControl &prj = need(DataProjects);
    Recordset &rs = prj.recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("Project"), fit(project, 255));
    rs.setValue(QStringLiteral("InsArcPrj"), inArchive);
    rs.setValue(QStringLiteral("Owner ID"), im.person);
    rs.setValue(QStringLiteral("OwnerType"), oPersonal_ID);
    rs.Update();
    prj.Refresh();
}

// Text, level and parent together identify an address row, so a street of the same name in two
// towns makes two rows. The text is cut to 50 characters before the search, so a longer one meets
// its stored form again.
qint32 VcardOperation::FindOrAddAddress(const QString &text, qint32 level, qint32 parent)
{
    DataControl &a = need(DataAddresses);
    const QString value = fit(text, 50);
    if (findFirst(a, eq(QStringLiteral("Address"), value) + QStringLiteral(" And ") + eq(QStringLiteral("aType"), level) +
                         QStringLiteral(" And ") + eq(QStringLiteral("aParent ID"), parent)))
        return NullConvLng(a.recordset().value(QStringLiteral("Address ID")));
    Recordset &rs = a.recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("Address"), value);
    rs.setValue(QStringLiteral("aType"), level);
    rs.setValue(QStringLiteral("aParent ID"), parent);
    const qint32 id = NullConvLng(rs.value(QStringLiteral("Address ID")));
    rs.Update();
    // Lets the next search meet the new row, for example when two addresses of one card share a
    // country.
    a.Refresh();
    return id;
}

// An employee refers to a job and a job to an organisation, so three rows are added from the top
// down, each identifier being read before Update for use in the next row. The organisation and the
// job get no name.
qint32 VcardOperation::AddPlaceholderEmployee(qint32 person)
{
    DataControl &org = need(DataOrg);
    Recordset &o = org.recordset();
    Lomdex::settle(o);
    o.AddNew();
    const qint32 orgId = NullConvLng(o.value(QStringLiteral("Organization ID")));
    o.Update();
    org.Refresh();
    DataControl &jobs = need(DataJobTitle);
    Recordset &j = jobs.recordset();
    Lomdex::settle(j);
    j.AddNew();
    j.setValue(QStringLiteral("Organization ID"), orgId);
    const qint32 jobId = NullConvLng(j.value(QStringLiteral("Job ID")));
    j.Update();
    jobs.Refresh();
    DataControl &emp = need(DataEmployee);
    Recordset &e = emp.recordset();
    Lomdex::settle(e);
    e.AddNew();
    e.setValue(QStringLiteral("Job ID"), jobId);
    e.setValue(QStringLiteral("Personal ID"), lngConvNull(person));
    const qint32 empId = NullConvLng(e.value(QStringLiteral("Employee ID")));
    e.Update();
    emp.Refresh();
    return empId;
}

bool VcardOperation::FindResource(const QString &text, qint32 type, qint32 &resourceId)
{
    DataControl &r = need(DataRes);
    if (!findFirst(r, eq(QStringLiteral("ResourceString"), text) + QStringLiteral(" And ") +
                          eq(QStringLiteral("ResourceType"), type)))
        return false;
    resourceId = NullConvLng(r.recordset().value(QStringLiteral("Resource ID")));
    return true;
}

bool VcardOperation::ResourceLinkExists(qint32 resourceId, qint32 ownerId, qint32 ownerType)
{
    // OwnerType is part of the key because the identifiers of persons, organisations and employees
    // come from different tables and may be the same number.
    return findFirst(need(DataResOwners), eq(QStringLiteral("Resource ID"), resourceId) + QStringLiteral(" And ") +
                                              eq(QStringLiteral("Owner ID"), ownerId) + QStringLiteral(" And ") +
                                              eq(QStringLiteral("OwnerType"), ownerType));
}

bool VcardOperation::ResourceHasText(qint32 resourceId, qint32 type, const QString &text)
{
    return findFirst(need(DataRes), eq(QStringLiteral("Resource ID"), resourceId) + QStringLiteral(" And ") +
                                        eq(QStringLiteral("ResourceString"), text) + QStringLiteral(" And ") +
                                        eq(QStringLiteral("ResourceType"), type));
}

qint32 VcardOperation::addResourceRow(const QString &text, qint32 type)
{
    DataControl &r = need(DataRes);
    Recordset &rs = r.recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("ResourceString"), text);
    rs.setValue(QStringLiteral("ResourceType"), type);
    const qint32 id = NullConvLng(rs.value(QStringLiteral("Resource ID")));
    rs.Update();
    r.Refresh();
    return id;
}

void VcardOperation::addLink(qint32 resourceId, const Owner &owner)
{
    DataControl &l = need(DataResOwners);
    Recordset &rs = l.recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("Resource ID"), resourceId);
    rs.setValue(QStringLiteral("Owner ID"), owner.id);
    rs.setValue(QStringLiteral("OwnerType"), owner.type);
    rs.Update();
    l.Refresh();
}

// One Resources row serves all owners of the same text and type, each through a link of its own. A
// repeat for the same owner adds neither a row nor a link.
void VcardOperation::AddSharedResource(const QString &text, qint32 type, const Owner &owner)
{
    qint32 id = 0;
    if (!FindResource(text, type, id))
        id = addResourceRow(text, type);
    if (!ResourceLinkExists(id, owner.id, owner.type))
        addLink(id, owner);
}

// Compares with the resources of this owner alone. The same number held by another owner does not
// count, so a second row with equal text is added for this one.
void VcardOperation::AddOwnResource(const QString &text, qint32 type, const Owner &owner)
{
    DataControl &links = need(DataResOwners);
    const QString crit = eq(QStringLiteral("Owner ID"), owner.id) + QStringLiteral(" And ") +
                         eq(QStringLiteral("OwnerType"), owner.type);
    // The owner's links first, then their texts (a search of Resources moves only its control).
    QList<qint32> mine;
    if (findFirst(links, crit)) {
        Recordset &rs = links.recordset();
        while (!rs.NoMatch()) {
            mine << NullConvLng(rs.value(QStringLiteral("Resource ID")));
            rs.FindNext(crit);
        }
    }
    for (qint32 id : mine)
        if (ResourceHasText(id, type, text))
            return;
    AddResourceWithLink(text, type, owner);
}

void VcardOperation::AddResourceWithLink(const QString &text, qint32 type, const Owner &owner)
{
    // The inner call runs first and gives the identifier that the link needs.
    addLink(addResourceRow(text, type), owner);
}

// --- Export ---------------------------------------------------------------------------------

VCard VcardExport::toCard() const
{
    VCard card;
    card.FormattedName = FormattedName;
    card.FamilyName = FamilyName;
    card.GivenName = GivenName;
    card.AdditionalNames = AdditionalName;
    if (HasHomeAddress) {
        VCardAddress a;
        a.street = Street;
        a.locality = City;
        a.region = Region;
        a.postalCode = PostIndex;
        a.country = Country;
        a.kind = 1;
        card.Addresses << a;
    }
    // VCard keeps no home or work kind for e-mails, so both lists become one, personal addresses
    // first.
    card.Emails = Emails + OfficeEmails;
    for (const QString &p : HomePhones)
        card.Phones << VCardPhone{p, 1};
    for (const QString &p : OfficePhones)
        card.Phones << VCardPhone{p, 2};
    if (HasPosition) {
        VCardValueList list;
        // Organisation and units pass through one comma list: "A" with the subdivision "B,C" gives
        // A, B and C. An empty SubDivision leaves an empty item at the end, which VCard trims when
        // the card is read back.
        list.Parse(Organization + u',' + SubDivision, QStringLiteral(","));
        for (qint32 k = 1; k <= list.Count(); ++k)
            card.Organization << list.Item(k);
        card.Title = Title;
    }
    if (!HomeWeb.isEmpty())
        card.Urls << VCardUrl{HomeWeb, 1};
    if (!OfficeWeb.isEmpty())
        card.Urls << VCardUrl{OfficeWeb, 2};
    if (!Photo.isNull()) {
        card.PhotoData = cJpeg::encode(Photo);
        card.PhotoType = QStringLiteral("JPEG");
    }
    return card;
}

bool VcardExport::ExportToVCF(const QString &filePath)
{
    VCard card = toCard();
    const bool ok = card.Save(filePath);
    // The card is local, so its error text is copied out before it goes; after a cancelled dialog
    // the copy is empty.
    m_error = card.errorText();
    return ok;
}
