#include "ui/TextListModel.h"

#include "ui/Dialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListView>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace tavik::ui {

namespace {
// How many of the longest texts are measured for the box's width.
constexpr std::size_t Measured = 16;
} // namespace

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
    rows_.reset();
    bytes_.reset();
    longest_.clear();
}

void TextListModel::append(std::string_view utf8Text) {
    rows_.push_back(bytes_.copyCounted(utf8Text));
    // Kept sorted by length, longest first.
    const int row = count() - 1;
    const auto longer = [this](int a, int b) { return utf8(a).size() > utf8(b).size(); };
    if (longest_.size() < Measured || longer(row, longest_.back())) {
        if (longest_.size() == Measured)
            longest_.pop_back();
        longest_.insert(std::upper_bound(longest_.begin(), longest_.end(), row, longer), row);
    }
}

void TextListModel::endFill() {
    bytes_.releaseUnused();
    rows_.releaseUnused();
    endResetModel();
}

void setComboList(QComboBox* combo, TextListModel* list) {
    const QSignalBlocker quiet(combo);
    const QString shown = combo->currentText();
    if (combo->model() != list)
        combo->setModel(list);
    if (auto* view = qobject_cast<QListView*>(combo->view()))
        view->setUniformItemSizes(true);
    // The box keeps the width of a realistic value (a long entry never widens
    // its window); the open list is as wide as its widest text, up to a
    // desk's width, measured without going through a million of them.
    const QFontMetrics metrics = combo->view()->fontMetrics();
    int widest = 0;
    for (const int row : list->longest())
        widest = std::max(widest, metrics.horizontalAdvance(list->text(row)));
    constexpr int ListMargins = 40;
    combo->view()->setMinimumWidth(std::min(widest + ListMargins, Desk.width()));
    if (combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(shown);
    } else {
        combo->setCurrentIndex(combo->findText(shown));
    }
}

} // namespace tavik::ui
