# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES
    goods/Catalogue.cpp
    goods/Documents.cpp
    goods/PurchaseOrders.cpp
    goods/PurchaseReturns.cpp
    goods/RetailOrders.cpp
    goods/RetailReturns.cpp
    goods/Suppliers.cpp
)
