#include "ui/NewFiles.h"

#include "db/DbError.h"
#include "db/file/NewFiles.h"

#include <QDir>
#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <variant>

namespace tavik::ui {

namespace {
const char* const Operation = "保存文件";

// Why a folder or its disk cannot take a file, in the operator's words.
QString reasonOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入的权限");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
    case EEXIST: // a file holds the name of a folder to be made
        return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，请输入文件名");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满，请清理出磁盘空间后再试");
    default:
        return QString::fromStdString(db::systemErrorText(error));
    }
}

QString unusableFolder(const std::string& folder, int error) {
    return QStringLiteral("文件夹 %1 不能使用：%2").arg(QString::fromStdString(folder), reasonOf(error));
}

// What keeps a folder from taking a new file, as far as can be seen from
// outside: an errno, or 0.
int folderError(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return errno;
    return 0;
}

// Whether the disk holding the open file has no room left.
bool diskFull(int descriptor) {
    struct statvfs disk {};
    return ::fstatvfs(descriptor, &disk) == 0 && disk.f_bavail == 0;
}

// The content written to a new file beside `target`, on the disk: that file,
// to be placed, or why it could not be written (no file is left then).
std::variant<db::NewFile, QString> writeBeside(const std::string& target, const FileContent& write) {
    db::NewFile file;
    try {
        file = db::createFileBeside(target, Operation);
    } catch (const db::DbError& error) {
        if (const int seen = folderError(db::folderOf(target)))
            return unusableFolder(db::folderOf(target), seen);
        return QString::fromStdString(error.description());
    }
    bool written = false;
    int error = 0;
    {
        FileTarget into(file.descriptor());
        written = write(into);
        error = into.failure();
    }
    // A writer that opens the file itself (the workbook library) says only
    // that it failed: on a disk left without room, that is the reason.
    if (!written && !error && diskFull(file.descriptor()))
        error = ENOSPC;
    // On the disk before it takes its name: a file system that finds the disk
    // full only as it stores the data (a network share) says so here, and no
    // power cut leaves an empty file under the name.
    if (written && !error)
        error = file.sync();
    if (written && !error && file.stillNamed())
        return file;
    const QString notWritten = QStringLiteral("文件 %1 没有写成").arg(QString::fromStdString(target));
    return error ? notWritten + QStringLiteral("：") + reasonOf(error) : notWritten;
}

QString notPlaced(const std::string& target, int error) {
    return QStringLiteral("文件 %1 不能保存：%2").arg(QString::fromStdString(target), reasonOf(error));
}
} // namespace

// The new file as a device: each write goes to its descriptor at once, and
// the first one the system refuses is kept, for the file's failure.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int descriptor) : descriptor_(descriptor) {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int failure() const { return failure_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        for (qint64 done = 0; done < size;) {
            if (failure_)
                return -1;
            const ssize_t wrote = ::write(descriptor_, data + done, static_cast<std::size_t>(size - done));
            if (wrote >= 0)
                done += wrote;
            else if (errno != EINTR)
                failure_ = errno;
        }
        return size;
    }

private:
    int descriptor_;
    int failure_ = 0;
};

FileTarget::FileTarget(int descriptor) : descriptor_(descriptor) {}

FileTarget::~FileTarget() = default;

QString FileTarget::openAs() const {
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
}

QIODevice& FileTarget::device() {
    if (!device_)
        device_ = std::make_unique<DescriptorDevice>(descriptor_);
    return *device_;
}

int FileTarget::failure() const {
    return device_ ? device_->failure() : 0;
}

FileContent pdfContent(const QString& title, std::function<bool(QPagedPaintDevice& pages)> paint) {
    return [title, paint = std::move(paint)](FileTarget& file) {
        QPdfWriter pdf(&file.device());
        pdf.setTitle(title);
        pdf.setResolution(1200);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        return paint(pdf);
    };
}

FileOutcome writeFile(const QString& path, const FileContent& write) {
    const std::string target = path.toStdString();
    // A folder's name typed as the file's: said before anything is written.
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return {path, notPlaced(target, EISDIR)};
    auto written = writeBeside(target, write);
    if (const auto* failure = std::get_if<QString>(&written))
        return {path, *failure};
    if (const int error = std::get<db::NewFile>(written).replace(target))
        return {path, notPlaced(target, error)};
    return {path, {}};
}

FileOutcome writeNewFile(const QString& folder, const std::function<QString(int n)>& nameOf,
                         const FileContent& write) {
    std::error_code made;
    std::filesystem::create_directories(folder.toStdString(), made);
    if (made)
        return {folder, unusableFolder(folder.toStdString(), made.value())};
    const auto pathOf = [&](int n) { return QDir(folder).filePath(nameOf(n)).toStdString(); };
    int n = 1;
    std::string target = db::firstFreeName(pathOf, n);
    if (target.empty()) {
        const int error = errno;
        return {folder, unusableFolder(folder.toStdString(), error)};
    }
    auto written = writeBeside(target, write);
    if (const auto* failure = std::get_if<QString>(&written))
        return {QString::fromStdString(target), *failure};
    const std::string placed = std::get<db::NewFile>(written).placeNew(pathOf);
    if (placed.empty()) {
        const int error = errno;
        return {QString::fromStdString(target), notPlaced(target, error)};
    }
    return {QString::fromStdString(placed), {}};
}

} // namespace tavik::ui
