#include "ui/Language.h"

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
// The file dialog's files as Qt's file model lists them, the date column
// written in the program's locale: the model writes it in the machine's
// (QLocale::system(), which the program's default does not change).
class DatesInProgramLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int DateColumn = 3; // QFileSystemModel's "Date Modified"

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == DateColumn)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};
} // namespace

FileDialog::FileDialog(QWidget* parent, const QString& caption, const QString& objectName)
    : QFileDialog(parent, caption) {
    setObjectName(objectName);
    setOption(QFileDialog::DontUseNativeDialog);
    setProxyModel(new DatesInProgramLocale(this));
}

} // namespace tavik::ui
