#include "ui/Language.h"

#include "ui/Dialog.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace tavik::ui {

bool installChineseTranslations() {
    static QTranslator* installed = nullptr;
    if (installed)
        return true;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = translator.release();
    return true;
}

namespace {
// QFileSystemModel's columns.
enum FileColumn { NameColumn, SizeColumn, TypeColumn, DateColumn };

bool saysChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
}

// The file dialog's files as Qt's file model lists them, with what the model
// writes in the machine's locale (QLocale::system(), which the program's
// default does not change) or in Qt's English said in the program's Chinese.
class FilesInChinese : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        case SizeColumn:
            if (files->isDir(file))
                return QString();
            return QLocale().formattedDataSize(files->size(file), 2, QLocale::DataSizeTraditionalFormat);
        case TypeColumn:
            return typeOf(*files, file);
        case DateColumn:
            return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // A folder is a "文件夹". A file's type is the system's name of it (the
    // shared file types name most in Chinese) where that is Chinese; else
    // its suffix says it, as the desktop's own file managers do.
    static QString typeOf(const QFileSystemModel& files, const QModelIndex& file) {
        if (files.isDir(file))
            return QStringLiteral("文件夹");
        const QString said = files.type(file);
        if (saysChinese(said))
            return said;
        const QString suffix = files.fileInfo(file).suffix();
        return suffix.isEmpty() ? QStringLiteral("文件") : suffix.toUpper() + QStringLiteral(" 文件");
    }
};
} // namespace

FileDialog::FileDialog(QWidget* parent, const QString& caption, const QString& objectName)
    : QFileDialog(parent, caption) {
    setObjectName(objectName);
    setOption(QFileDialog::DontUseNativeDialog);
    auto* files = new FilesInChinese(this);
    setProxyModel(files);
    if (auto* model = qobject_cast<QFileSystemModel*>(files->sourceModel()))
        connect(model, &QFileSystemModel::directoryLoaded, this, [this] { fitColumns(); });
}

void FileDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    // Once the layout gave the list its width.
    QTimer::singleShot(0, this, [this] { fitColumns(); });
}

void FileDialog::fitColumns() {
    // The detail list (the dialog's other view shows names alone).
    auto* list = findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !list->isVisible())
        return;
    QHeaderView* header = list->header();
    // The widest a column's texts are (of the rows in sight), its header's
    // caption too; QTreeView keeps its own measure protected.
    const auto needed = [list, header](int column) {
        return std::max(static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(column),
                        header->sectionSizeHint(column));
    };
    // The room the list has with the dialog as wide as the desk.
    const int room = list->viewport()->width() + std::max(0, Desk.width() - width());
    int others = 0;
    int last = -1;
    for (int column = NameColumn + 1; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) {
            header->resizeSection(column, std::max(header->sectionSize(column), needed(column)));
            others += header->sectionSize(column);
            last = column;
        }
    // The last column may be stretched over the room left: it needs only its texts.
    if (last >= 0 && header->stretchLastSection())
        others += needed(last) - header->sectionSize(last);
    const int name = std::max(header->sectionSize(NameColumn), std::min(needed(NameColumn), room - others));
    header->resizeSection(NameColumn, name);
    const int missing = name + others - list->viewport()->width();
    if (missing > 0)
        resize(std::min(width() + missing, std::max(width(), Desk.width())), height());
}

} // namespace tavik::ui
