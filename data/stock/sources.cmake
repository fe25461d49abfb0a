# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES
    stock/Adjustments.cpp
    stock/CurrentStock.cpp
    stock/Ledger.cpp
    stock/StockNotes.cpp
    stock/StockValues.cpp
    stock/Transfers.cpp
)
