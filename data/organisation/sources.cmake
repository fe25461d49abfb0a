# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES
    organisation/DocumentNumbers.cpp
    organisation/Operators.cpp
    organisation/Outlets.cpp
    organisation/Regions.cpp
    organisation/Reminders.cpp
)
