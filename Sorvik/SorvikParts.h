#pragma once
// The stored parts of the letter on the preview: written into the scratch folder under the names
// the mail library's HTML builder refers to, and listed with icon and size on the tab "Files";
// and the test for the letter's HTML body.

#include <QString>

namespace Dao {
class DataControl;
}

namespace Sorvik {

class frmView;

// Refills the preview's part list from data (the parts of one letter), shows the tab "Files"
// when there are parts, and writes every listed part into folder (empty: the scratch folder
// mFiles) except a part the virus scan found infected. The HTML body (an unnamed "text/html"
// part) is neither listed nor written. Returns the names of the parts that were listed but not
// written (infected, or refused by the disk).
QStringList ListAttachments(frmView &view, Dao::DataControl &data, const QString &folder = {});
// True when one part is an unnamed "text/html" part; the record set then stands on it.
bool HasHTMLPart(Dao::DataControl &data);

} // namespace Sorvik
