# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES
    frontdesk/Activities.cpp
    frontdesk/Complaints.cpp
    frontdesk/EntryLog.cpp
    frontdesk/HandTagsAndLockers.cpp
    frontdesk/LockerPrices.cpp
    frontdesk/LockerRentals.cpp
    frontdesk/ServiceItems.cpp
    frontdesk/TrainingCatalogue.cpp
)
