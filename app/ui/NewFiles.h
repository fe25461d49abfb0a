#pragma once

// Every file the program writes -- a list exported to a workbook, a receipt
// kept as a PDF file where no printer is installed, a report saved from its
// preview -- is written as the library writes a backup (db/NewFiles.h): to a
// new file of a name no one else can have chosen, beside the target
// (db::createFileBeside: created with O_EXCL, so never through a link planted
// there; readable by its owner only, or by the group too in a set-group-ID
// folder of one of the user's groups, as db::newFileMode says), and put in
// its place only once complete and on the disk. The writer reaches that new file through the
// descriptor already open on it, never by its name, so no link planted
// meanwhile is followed either. A failure leaves no file.

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QPagedPaintDevice;

namespace tavik::ui {

// How a file's writing ended: written at `path`, or `failure` in the
// operator's words, naming the folder or file and the reason.
struct FileOutcome {
    QString path;
    QString failure;
    explicit operator bool() const { return failure.isEmpty(); }
};

class DescriptorDevice;

// The new file as its content reaches it, one way or the other.
class FileTarget {
public:
    explicit FileTarget(int descriptor);
    ~FileTarget();
    FileTarget(const FileTarget&) = delete;
    FileTarget& operator=(const FileTarget&) = delete;

    // A name to open the file under, for a library that opens its files
    // itself and says when a write failed (the workbook library): the
    // descriptor's (/proc/self/fd/N), which no link planted under the
    // file's own name turns aside.
    QString openAs() const;
    // The file as a device writing to its descriptor, for a writer that goes
    // on as if nothing happened when a write fails (Qt's PDF engine): the
    // device keeps the failure, and the file fails with its reason.
    QIODevice& device();
    // The errno of the first write the device could not make, or 0.
    int failure() const;

private:
    int descriptor_;
    std::unique_ptr<DescriptorDevice> device_;
};

// Writes the content to the new file and says whether that succeeded.
using FileContent = std::function<bool(FileTarget& file)>;

// The content of a PDF document titled `title`: A4 pages painted whole (no
// margins) at a printer's 1200 dots an inch by `paint` (false when painting
// failed), as the printers' pages are.
FileContent pdfContent(const QString& title, std::function<bool(QPagedPaintDevice& pages)> paint);

// Writes `path`, replacing a file (or a link) of that name: a file the
// operator chose in the save dialog.
FileOutcome writeFile(const QString& path, const FileContent& write);

// Writes a new file in `folder` (made when missing) under the first name
// `nameOf(1)`, `nameOf(2)` … that nothing in the folder has: it replaces
// nothing, a link least of all.
FileOutcome writeNewFile(const QString& folder, const std::function<QString(int n)>& nameOf,
                         const FileContent& write);

} // namespace tavik::ui
