#pragma once

// Every file the program writes -- a list exported to a workbook, a receipt
// kept as a PDF file where no printer is installed, a report saved from its
// preview -- is written as the library writes a backup: to a new file of a
// name no one else can have chosen, beside the target (db::createFileBeside:
// created with O_EXCL, so never through a link planted there; readable by its
// owner only, or by the group too in a set-group-ID folder, as
// db::newFileMode says), and put in its place only once complete. The writer
// opens that new file by the name of the descriptor already open on it, so
// no link planted meanwhile is followed either. A failure leaves no file.

#include <QString>

#include <functional>

namespace tavik::ui {

// How a file's writing ended: written at `path`, or `failure` in the
// operator's words, naming the folder or file and the reason.
struct FileOutcome {
    QString path;
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

// Writes the content to the file of the name it is given (the new file,
// open under it) and says whether that succeeded.
using FileContent = std::function<bool(const QString& openAs)>;

// Writes `path`, replacing a file (or a link) of that name: a file the
// operator chose in the save dialog.
FileOutcome writeFile(const QString& path, const FileContent& write);

// Writes a new file in `folder` (made when missing) under the first name
// `nameOf(1)`, `nameOf(2)` … that nothing in the folder has: it replaces
// nothing, a link least of all.
FileOutcome writeNewFile(const QString& folder, const std::function<QString(int n)>& nameOf,
                         const FileContent& write);

} // namespace tavik::ui
