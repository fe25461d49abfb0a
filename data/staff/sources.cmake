# Sources of this business area, relative to data/.
set(TAVIK_AREA_SOURCES
    staff/Courses.cpp
    staff/Employees.cpp
    staff/Fitness.cpp
    staff/Rota.cpp
    staff/Training.cpp
)
