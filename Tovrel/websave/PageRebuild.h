#pragma once
// A page that has no cached copy is written from the shown document: its markup, or, when
// the engine gives none, a frameset built from its frameset and frame elements.

#include "Tovrel/websave/PageDocument.h"

namespace WebSave {

// The text written for the document ("" when there is nothing to write).
QString rebuiltHtml(const PageDocument &doc);
// "<head><title>..</title></head><frameset cols=".."> CR LF, one frame line each, closing line.
QString framesetHtml(const PageDocument &doc);
// The rebuilt text as the file holds it: in UTF-8 (no character of the page is lost), and
// saying so: the charset its meta tags name becomes "utf-8", or a meta tag of that charset
// leads its head when it names none.
QByteArray rebuiltHtmlFile(const PageDocument &doc);

// Writes the rebuilt page to file (native). On a write error the user is asked whether to go
// on; the answer No removes an empty file and gives false.
bool RebuildHtmlFromDom(const PageDocument &doc, const QString &file);

} // namespace WebSave
