#pragma once
// Enumerations of the address book stored in its tables or passed by its callers.

// Kind of the owner whose identifier stands in Owner ID (Projects, ResourcesOwners,
// AddressesOwners).
enum PhoneOwnerType : int {
    oPersonal_ID = 0,
    oOrganization_ID = 1,
    oJob_ID = 2,
    oEmployees_ID = 4,
    oAddress_ID = 8,
    oRoom_ID = 16,
};

// Kind of a Resources row.
enum ResourceType : int { rsPhone = 0, rsWebPage = 1, rsEmail = 2 };

// Which persons the lists show (AddrFiltr::NoPrj...; scoped, as the mail library's filter of
// letters uses the same names).
namespace AddrFiltr {
enum Value : int { AllPersons = 0, NoPrj = 1, CurPrj = 2 };
}

// Which kinds of object Navigate lists (bits).
enum Filtr2 : int {
    ShowPersons = 1,
    ShowOrg = 2,
    ShowSubDiv = 4,
    ShowJobTitles = 8,
    ShowEmployees = 16,
};

// Kinds of office object made by AddNewOfficeObject.
enum OfficeObject : int { Org = 0, SubDiv = 1, JobTitle = 2, Employee = 3 };
