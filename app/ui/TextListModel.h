#pragma once

// A combo box's list of very many texts: every member's card number or
// name, where a club may have a million members.

#include "ui/HugeBlocks.h"

#include <QAbstractListModel>

#include <string_view>
#include <vector>

class QComboBox;

namespace tavik::ui {

// The texts are kept as UTF-8 in huge blocks (HugeBlocks.h), filled row by
// row as the library reads them; a text becomes a QString only when the
// box shows it or a caller asks (a million card numbers take some 17 MB,
// where a combo box's own items took some 700 MB).
class TextListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // A fill: clear, add the texts in order, end.
    void beginFill();
    void append(std::string_view utf8);
    void endFill();

    int count() const { return static_cast<int>(rows_.size()); }
    QString text(int row) const;
    // The texts of the most bytes (a few), among which is the widest a box shows.
    const std::vector<int>& longest() const { return longest_; }

private:
    std::string_view utf8(int row) const {
        const char* at = rows_[static_cast<std::size_t>(row)];
        return counted::next(at);
    }

    // Each text with its length before it (counted), and where each begins.
    HugeBlocks bytes_;
    HugeArray<const char*> rows_;
    std::vector<int> longest_;
};

// Makes a filled list the combo box's list, keeping what the box shows and
// raising neither its Change nor its Click, as setComboItems does. The box
// keeps a realistic value's width; its drop-down list is as wide as its
// widest text (measured among the longest texts rather than every one), up
// to a desk's width, and lays out rows of one height.
void setComboList(QComboBox* combo, TextListModel* list);

} // namespace tavik::ui
