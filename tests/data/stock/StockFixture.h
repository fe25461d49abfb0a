#pragma once

#include "db/DbError.h"
#include "db/UnitOfWork.h"
#include "facade/eTavecDBCall.h"
#include "support/Products.h"
#include "support/TestDatabase.h"

#include <string>

namespace tavik::test {

// The ledger and its current stock, read through the facade.
class StockFixture : public TestDatabase {
protected:
    // One movement, as the audit windows append it (product attributes copied
    // from the product's newest row, 0 for a product without rows).
    static Rows book(const Product& p, const std::string& warehouse, const std::string& quantity,
                     const std::string& price, const std::string& amount) {
        eTavecDBCall dbc;
        const DQKCRecord known = dbc.ShowDQKCStatus(p.type, p.name, p.brand, p.model)->front();
        const bool first = known.MC.empty();
        return dbc.AddDQKC(p.type, p.name, p.brand, p.model, quantity, price, amount, warehouse, known.BH,
                           first ? "0" : known.DJJ, first ? "0" : known.GJJ, first ? "0" : known.XSJG);
    }

    // The current-stock line of a product in a warehouse: quantity and value
    // as the list shows them, "" when the list has no such line, "split" when
    // it has several.
    struct StockLine {
        std::string quantity, value;
    };
    static StockLine stockOf(const Product& p, const std::string& warehouse) {
        eTavecDBCall dbc;
        StockLine line{"", ""};
        int found = 0;
        const auto list = dbc.ShowDQKC();
        for (const auto& r : *list)
            if (r.MC == p.name && r.FAC == p.brand && r.JXType == p.model && r.CK == warehouse) {
                line = {r.SL, r.JSumFee};
                ++found;
            }
        return found > 1 ? StockLine{"split", "split"} : line;
    }
    static std::string quantityOf(const Product& p, const std::string& warehouse) {
        return stockOf(p, warehouse).quantity;
    }
};

} // namespace tavik::test
