// What every file the program writes is guaranteed (ui/NewFiles.h), each
// provoked at the moment it matters: a name taken between its choice and the
// file's creation, the new file's name swapped while it is written, another
// desk's file taking the name meanwhile.

#include "UiTest.h"

#include "db/file/NewFiles.h"
#include "ui/NewFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cstdio>
#include <deque>

namespace tavik::test {
namespace {

using namespace tavik::ui;

class NewFilesTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        folder_ = tempPath(QStringLiteral("files"));
        ASSERT_TRUE(QDir().mkpath(folder_));
    }
    void TearDown() override {
        db::steerNewFileNames({});
        UiTest::TearDown();
    }
    QString at(const QString& name) const { return folder_ + u'/' + name; }
    // The names after ".part-" the new files get, in this order.
    static void steerNames(std::deque<std::string> names) {
        db::steerNewFileNames([names]() mutable {
            std::string next = names.empty() ? "spent" : names.front();
            if (!names.empty())
                names.pop_front();
            return next;
        });
    }
    static void put(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray content(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }
    static bool writeOurs(FileTarget& file) { return file.device().write("ours") == 4; }

    QString folder_;
};

// The name chosen for the new file may be taken before the file is made: by
// another user's file (opened as it stood, ours was written into theirs,
// and they kept reading it) or by a link (followed, ours went wherever it
// leads). Each is passed over for the next name.
TEST_F(NewFilesTest, ANameTakenBeforeTheFileIsMadeIsPassedOver) {
    const QString target = at(QStringLiteral("out.pdf"));
    put(target + QStringLiteral(".part-file"), "theirs");
    ASSERT_TRUE(QFile::link(at(QStringLiteral("elsewhere")), target + QStringLiteral(".part-link")));
    steerNames({"file", "link", "free"});
    const FileOutcome written = writeFile(target, writeOurs);
    EXPECT_TRUE(written) << written.failure.toStdString();
    EXPECT_EQ(content(target), "ours");
    EXPECT_EQ(content(target + QStringLiteral(".part-file")), "theirs");
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("elsewhere")))) << "written through the link";
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part-free")));
}

// While the new file is written, a user who may write in the folder can swap
// its name for a link: a writer opening the file by that name wrote through
// the link, and the link took the target's name. The writer reaches the file
// made, and what stands under the swapped name is never put in place.
TEST_F(NewFilesTest, AWriterReachesTheFileMadeThoughItsNameIsSwappedForALink) {
    const QString target = at(QStringLiteral("会员.xlsx"));
    const QString victim = at(QStringLiteral("victim.txt"));
    put(victim, "keep me");
    steerNames({"swapped"});
    const FileOutcome written = writeFile(target, [&](FileTarget& file) {
        const QString link = at(QStringLiteral("link"));
        if (!QFile::link(victim, link) ||
            ::rename(link.toUtf8().constData(),
                     (target + QStringLiteral(".part-swapped")).toUtf8().constData()) != 0)
            return false;
        QFile opened(file.openAs());
        return opened.open(QIODevice::WriteOnly) && opened.write("ours") == 4 && opened.flush();
    });
    EXPECT_EQ(content(victim), "keep me");
    EXPECT_EQ(written.failure, QStringLiteral("文件 %1 没有写成").arg(target));
    EXPECT_FALSE(QFileInfo::exists(target) || QFileInfo(target).isSymLink());
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::System), QStringList{QStringLiteral("victim.txt")});
}

// Another desk keeps a receipt under the name this one chose, while this one
// writes its own: a rename put this one's over it, and that receipt was lost.
// Each desk keeps its own; this one takes the next name.
TEST_F(NewFilesTest, ANewFileNeverReplacesOneThatTookItsNameMeanwhile) {
    const auto nameOf = [](int n) { return QStringLiteral("receipt-%1.pdf").arg(n); };
    const FileOutcome written = writeNewFile(folder_, nameOf, [&](FileTarget& file) {
        put(at(nameOf(1)), "another desk's");
        return writeOurs(file);
    });
    EXPECT_TRUE(written) << written.failure.toStdString();
    EXPECT_EQ(written.path, at(nameOf(2)));
    EXPECT_EQ(content(at(nameOf(1))), "another desk's");
    EXPECT_EQ(content(at(nameOf(2))), "ours");
}

} // namespace
} // namespace tavik::test
