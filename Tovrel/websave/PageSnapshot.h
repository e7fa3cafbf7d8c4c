#pragma once
// The document of a shown page read in one script run: the browser runs snapshotScript() in
// the page and hands its answer (a JSON text) to documentFromSnapshot. Frames of the page's own
// origin come with their documents; a frame of another origin comes with its address only.

#include "Tovrel/websave/PageDocument.h"

#include <QString>

#include <memory>

namespace WebSave {

// The script; its result is a JSON text.
QString snapshotScript();
// The document of that text (nullptr when it is no snapshot).
std::shared_ptr<StaticDocument> documentFromSnapshot(const QString &json);

} // namespace WebSave
