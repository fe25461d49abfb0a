// "数据备份与还原": the database copied into a chosen folder under its own
// name, and such a copy copied back over the database.

#include "admin/AdminWindows.h"

#include "db/ClubCopy.h"
#include "db/DatabaseLocation.h"
#include "db/file/DatabaseCopy.h"
#include "db/server/ServerConnection.h"
#include "main/Registry.h"
#include "ui/Form.h"
#include "ui/Language.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavik::ui {

namespace {
// Copies one database file over another with `copy`. A copy onto itself,
// or one that fails, says why with the error icon, then names the step.
void copyDatabase(QWidget* window, const QString& from, const QString& to, const char* sameFile,
                  const std::function<void()>& copy, const QString& step) {
    // The same-file refusal is thrown rather than shown here, so it takes the same way as a failed
    // copy: first the box with the reason, then the box that names the step.
    guarded(
        [&] {
            // A server's club and a file not there yet have no path.
            const QString fromPath = QFileInfo(from).canonicalFilePath();
            // canonicalFilePath resolves links and relative parts, so two spellings of one file
            // compare equal. It is empty for what does not exist; without the first test a server
            // location and a new target would both give an empty path and be taken for the same
            // file.
            if (!fromPath.isEmpty() && fromPath == QFileInfo(to).canonicalFilePath())
                throw std::runtime_error(sameFile);
            copy();
        },
        [&](const std::exception& error) {
            errorBox(window, QStringLiteral("无法复制文件：") + describe(error));
            plainBox(window, step);
        });
}
} // namespace

// Builds two independent halves. Both hold the database's location as read when the window opens,
// in a hidden box that backup() and restore() take it from; the visible boxes hold the other end
// of the copy.
BackupWindow::BackupWindow(QWidget* parent) : Dialog(parent, QStringLiteral("数据备份与还原")) {
    setObjectName(QStringLiteral("CopyFile"));
    const QString database = q(db::databasePath());
    auto* layout = new QVBoxLayout(this);

    auto* backupFrame = new QGroupBox(QStringLiteral("备份路径"), this);
    auto* backupLayout = new QGridLayout(backupFrame);
    databaseForBackup_ = makeEdit(backupFrame, QStringLiteral("Filepath"), database, PathLength);
    databaseForBackup_->hide();
    backupTarget_ = makeEdit(backupFrame, QStringLiteral("Destinationpath"), {}, PathLength);
    // Disabled, so the path can come only from the folder chooser, which joins the folder and the
    // expected file name.
    backupTarget_->setEnabled(false);
    backupTarget_->setMinimumWidth(pixels(5000));
    backupLayout->addWidget(backupTarget_, 0, 0);
    backupLayout->addWidget(makeButton(backupFrame, QStringLiteral("Browsedestination"),
                                       QStringLiteral("选择"), [this] { chooseBackupFolder(); }),
                            0, 1);
    backupButton_ =
        makeButton(backupFrame, QStringLiteral("Copy"), QStringLiteral("备份"), [this] { backup(); });
    backupLayout->addWidget(backupButton_, 0, 2);
    backupLayout->addWidget(leaveButton(this, QStringLiteral("Cancel")), 0, 3);
    layout->addWidget(backupFrame);

    auto* restoreFrame = new QGroupBox(QStringLiteral("还原路径"), this);
    auto* restoreLayout = new QGridLayout(restoreFrame);
    databaseForRestore_ = makeEdit(restoreFrame, QStringLiteral("Text2"), database, PathLength);
    databaseForRestore_->hide();
    restoreSource_ = makeEdit(restoreFrame, QStringLiteral("Text1"), {}, PathLength);
    restoreSource_->setEnabled(false);
    restoreLayout->addWidget(restoreSource_, 0, 0);
    restoreLayout->addWidget(makeButton(restoreFrame, QStringLiteral("Command1"), QStringLiteral("选择"),
                                        [this] { chooseRestoreFolder(); }),
                             0, 1);
    restoreButton_ =
        makeButton(restoreFrame, QStringLiteral("Command4"), QStringLiteral("还原"), [this] { restore(); });
    makeDefault(restoreButton_);
    restoreLayout->addWidget(restoreButton_, 0, 2);
    restoreLayout->addWidget(leaveButton(this, QStringLiteral("Command3")), 0, 3);
    layout->addWidget(restoreFrame);
}

// Accepts both kinds of separator, even mixed: in "D:/club\data.db" they stand at 2 and 7, the
// later one wins and the result is "data.db". A path that ends in a separator gives an empty name
// too.
QString BackupWindow::fileNameOf(const QString& path) {
    const int slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : path.mid(slash + 1);
}

// For a server the location is no file path, so the name is built from the database: "club"
// becomes "club.db".
QString BackupWindow::backupNameOf(const QString& database) {
    const std::string location = s(database);
    return db::namesServer(location) ? q(db::databaseNameOf(location) + ".db") : fileNameOf(database);
}

// Returns the folder with a closing slash, ready for a file name to be appended, or an empty
// string when the user cancels. "D:/copies" becomes "D:/copies/", while a root such as "D:/" stays
// as it is.
QString BackupWindow::chooseFolder() {
    FileDialog dialog(this, QStringLiteral("选择..."), QStringLiteral("FolderBrowser"));
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString folder = dialog.selectedFiles().front();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

void BackupWindow::chooseBackupFolder() {
    const QString folder = chooseFolder();
    // A cancelled choice leaves the path picked earlier in place.
    if (!folder.isEmpty())
        backupTarget_->setText(folder + backupNameOf(databaseForBackup_->text()));
}

// Only a folder is chosen; the file name is derived just as for a backup. A copy is therefore
// found under the name backup() gave it, not under one it was renamed to.
void BackupWindow::chooseRestoreFolder() {
    const QString folder = chooseFolder();
    if (!folder.isEmpty())
        restoreSource_->setText(folder + backupNameOf(databaseForRestore_->text()));
}

void BackupWindow::backup() {
    const QString source = databaseForBackup_->text();
    const QString target = backupTarget_->text();
    // Returns before the button is disabled, so the user can still choose a folder and go on.
    if (source.isEmpty() || target.isEmpty()) {
        errorBox(this, QStringLiteral("请选择一个备份路径。"));
        return;
    }
    // The question comes only when the target exists; a new file counts as agreed.
    const bool replace =
        !QFileInfo::exists(target) ||
        askYesNo(this, QStringLiteral("文件已存在：\n") + target + QStringLiteral("\n是否替换？"));
    if (replace)
        copyDatabase(
            this, source, target, "不能把数据库复制到它自己上", [&] { db::backupClub(s(source), s(target)); },
            QStringLiteral("备份错误."));
    // Reached after a finished copy, a failed one and a refused replacement alike. Choosing
    // another folder does not enable the button again, so one window makes one attempt.
    backupButton_->setEnabled(false);
}

// Goes from check to question to copy, and the current database is not written before both have
// passed. Unlike backup(), it always asks, because the target is the club's own data.
void BackupWindow::restore() {
    const QString source = restoreSource_->text();
    const QString target = databaseForRestore_->text();
    if (source.isEmpty() || target.isEmpty()) {
        errorBox(this, QStringLiteral("请选择一个还原路径。"));
        return;
    }
    // Only a sound database of this system's schema may replace the club's
    // data. The box gives the reason (the description's first line); a long
    // report (a damaged file's integrity check) goes to its "详细信息".
    const bool sound =
        guarded([&] { db::verifyBackup(s(source)); },
                [&](const std::exception& error) {
                    const QString said = describe(error);
                    // Splits the description at its first line break: "A\nB\nC" shows "A" and puts
                    // "B\nC" in the details. Without a break, end is -1, left(-1) returns the
                    // whole text and the details stay empty.
                    const qsizetype end = said.indexOf(u'\n');
                    detailedBox(this,
                                QStringLiteral("所选文件不是本系统的数据库备份，没有还原：\n") + source +
                                    QStringLiteral("\n") + said.left(end),
                                end < 0 ? QString() : said.mid(end + 1));
                });
    // Leaves the restore button enabled, so another folder can be tried in the same window.
    if (!sound)
        return;
    // A server's club is named without any password its connection holds.
    const QString shown = db::namesServer(s(target)) ? q(db::shownLocation(s(target))) : target;
    const bool replace = askYesNo(this, QStringLiteral("还原将以备份替换当前数据库：\n") + shown +
                                            QStringLiteral("\n是否继续？"));
    // The target passed on is the full location, not the shortened text shown in the question. The
    // direction is the reverse of backup(): the chosen file is the source and the database is
    // overwritten.
    if (replace)
        copyDatabase(
            this, source, target, "备份就是当前数据库", [&] { db::restoreClub(s(source), s(target)); },
            QStringLiteral("还原错误."));
    // As in backup(), this also follows a refusal or a failed copy.
    restoreButton_->setEnabled(false);
}

namespace {
// Registered under the object name that the constructor gives the window.
void registerBackup() {
    registerDialog<BackupWindow>(QStringLiteral("CopyFile"));
}
} // namespace
TAVIK_REGISTER(registerBackup);

} // namespace tavik::ui
