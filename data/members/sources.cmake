# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES
    members/CardAccounts.cpp
    members/Categories.cpp
    members/Members.cpp
    members/Points.cpp
    members/Recharges.cpp
)
