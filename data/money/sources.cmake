# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES
    money/Accounts.cpp
    money/Balances.cpp
    money/ChargeLines.cpp
    money/ChargeReaders.cpp
    money/Checkout.cpp
    money/Payables.cpp
    money/Statistics.cpp
)
