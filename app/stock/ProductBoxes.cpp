// The product boxes of the line dialogs: the catalogue's two cascades.

#include "stock/StockWindows.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Messages.h"
#include "ui/PickLists.h"

namespace tavik::ui::stock {

// Adds the four boxes to the caller's grid and fills types and brands at once. Names and series
// get their items only when a type or a brand is picked, through the click handlers attached here.
void ProductBoxes::build(QWidget* owner, FormGrid& grid) {
    type = grid.add(QStringLiteral("产品类型"), new TextCombo(owner, QStringLiteral("Combo2")));
    name = grid.add(QStringLiteral("产品名称"), new TextCombo(owner, QStringLiteral("Combo3")));
    brand = grid.add(QStringLiteral("产品品牌"), new TextCombo(owner, QStringLiteral("Combo5")));
    series = grid.add(QStringLiteral("产品系列"), new TextCombo(owner, QStringLiteral("Combo4")));
    // Picking a type lists its names (and empties the name box), picking a
    // brand its series; typing into a box runs no cascade.
    TextCombo* nameBox = name;
    // The handlers copy the box pointers and not this, so they do not depend on the ProductBoxes
    // object staying where it was built.
    TextCombo* seriesBox = series;
    type->setClickHandler([owner, nameBox](const QString& picked) {
        guarded(owner, [&] {
            // Emptied before the new items are read, so a name of the former type cannot remain
            // beside the new one, even if the read fails.
            nameBox->setText({}, true);
            nameBox->setItems(productNames(picked));
        });
    });
    brand->setClickHandler([owner, seriesBox](const QString& picked) {
        guarded(owner, [&] {
            seriesBox->setText({}, true);
            seriesBox->setItems(seriesOf(picked));
        });
    });
    guarded(owner, [this] {
        type->setItems(productTypes());
        brand->setItems(brands());
    });
}

// Only the texts are emptied; the items are not touched.
void ProductBoxes::clear() {
    for (TextCombo* box : {type, name, brand, series})
        box->setText({}, true);
}

void ProductBoxes::show(const RecordText& typeText, const RecordText& nameText, const RecordText& brandText,
                        const RecordText& seriesText) {
    show(text(typeText), text(nameText), text(brandText), text(seriesText));
}

// Puts in the texts without reading the names of the type or the series of the brand.
void ProductBoxes::show(const QString& typeText, const QString& nameText, const QString& brandText,
                        const QString& seriesText) {
    type->setText(typeText, true);
    name->setText(nameText, true);
    brand->setText(brandText, true);
    series->setText(seriesText, true);
}

// Only type and name are required; brand and series may stay blank.
bool ProductBoxes::named(QWidget* window) const {
    return allFilled(
        window, {{type, QStringLiteral("产品类型不能为空")}, {name, QStringLiteral("产品名称不能为空")}});
}

} // namespace tavik::ui::stock
