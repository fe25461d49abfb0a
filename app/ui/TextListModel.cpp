#include "ui/TextListModel.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

namespace tavik::ui {

int TextListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row());
}

QString TextListModel::text(int row) const {
    if (row < 0 || row >= count())
        return {};
    const std::string_view bytes = utf8(row);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void TextListModel::beginFill() {
    beginResetModel();
    rows_.clear();
    bytes_.clear();
}

void TextListModel::append(std::string_view utf8Text) {
    rows_.push_back(bytes_.copy(utf8Text));
}

void TextListModel::endFill() {
    endResetModel();
}

void setComboList(QComboBox* combo, TextListModel* list) {
    const QSignalBlocker quiet(combo);
    const QString shown = combo->currentText();
    if (combo->model() != list)
        combo->setModel(list);
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setUniformItemSizes(true);
    if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(shown);
    } else {
        combo->setCurrentIndex(combo->findText(shown));
    }
}

} // namespace tavik::ui
